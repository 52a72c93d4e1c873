/*
 * Puts a map of files into a fresh memory file system, runs the program on it with typed lines or
 * raw input bytes, and returns its exit status with the number of fatal reports it wrote. Both
 * consoles pass their texts to a ReportWatch, which recognises a report by the sequence of writes.
 * Output is counted per run, in the console or in the stream behind it, and aborts the process
 * past the bound. Verdict then compares status and reports.
 */
#include "fuzz_run.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/host_console.h"
#include "platform/memory_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/build/database_builder.h"
#include "run/program_frame.h"
#include "run/run.h"
#include "storage/file_checks.h"
#include "storage/system_record.h"

namespace qxfuzz {
namespace {

// 64 MiB, 67108864 bytes, for one run: the counters are locals or members made anew for it.
constexpr size_t kOutputBound = size_t{64} << 20;

// substr cuts the count to what is there, so a text shorter than start compares unequal.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Counts the fatal reports among the texts a run writes. A file error's
// report is its own write of the line (message, name, status), the line end
// and the first line of the wait: text taken from a file goes out in other
// pieces (a document's text a character at a time), so it cannot pass for
// one. The unreadable configuration and the unfinished revision are single
// lines of their own.
class ReportWatch {
 public:
  // A file error passes through three calls: the message line sets kReportLine, "\n" sets
  // kLineEnd, kWaitLine adds one. Whatever breaks the sequence drops the half-seen report and is
  // then tested as a possible start itself.
  void See(std::string_view text) {
    if (stage_ == Stage::kReportLine && text == "\n") {
      stage_ = Stage::kLineEnd;
      return;
    }
    if (stage_ == Stage::kLineEnd && text == kWaitLine) {
      ++reports_;
      stage_ = Stage::kNone;
      return;
    }
    stage_ = Stage::kNone;
    // The whole-line comparison has to come before the prefixes: kUnreadableSystemFile begins with
    // kIoErrorMessage, and would otherwise wait for a line end and wait line instead of being
    // counted at once.
    if (text == kUnreadableSystemFile || text == kUnfinishedRevision) {
      ++reports_;
    } else if (StartsWith(text, qx::kOpenErrorMessage) ||
               StartsWith(text, qx::kCloseErrorMessage) || StartsWith(text, qx::kIoErrorMessage)) {
      stage_ = Stage::kReportLine;
    }
  }
  int reports() const { return reports_; }

 private:
  static constexpr std::string_view kWaitLine = "Notieren Sie die Fehlermeldung";
  // The literal is split after \x9A because b and e are hex digits and would be read into the
  // escape.
  static constexpr std::string_view kUnfinishedRevision =
      "Die vorherige \x9A"
      "berarbeitung wurde abnormal beendet.";
  inline static const std::string kUnreadableSystemFile =
      std::string(qx::kIoErrorMessage) + qx::kSystemFileName;
  enum class Stage { kNone, kReportLine, kLineEnd };
  Stage stage_ = Stage::kNone;
  int reports_ = 0;
};

// Exactly kOutputBound bytes still pass; the next one aborts.
void CountOutput(size_t& written, size_t n) {
  written += n;
  if (written > kOutputBound) std::abort();
}

// Typed lines as in the tests; what is written is only counted and watched.
class BoundedConsole : public qx::ScriptedConsole {
 public:
  explicit BoundedConsole(const std::vector<std::string>& typed) : ScriptedConsole(typed) {}
  void Write(std::string_view text) override {
    CountOutput(written_, text.size());
    watch_.See(text);
  }
  // Raw bytes count against the bound but do not reach the watch, so they neither start nor
  // interrupt a report.
  void WriteRaw(std::string_view bytes) override { CountOutput(written_, bytes.size()); }
  int reports() const { return watch_.reports(); }

 private:
  size_t written_ = 0;
  ReportWatch watch_;
};

// The host's console with its texts watched (the stream behind it counts
// the bytes).
class WatchedHostConsole : public qx::HostConsole {
 public:
  WatchedHostConsole(std::FILE* in, std::FILE* out) : HostConsole(in, out) {}
  void Write(std::string_view text) override {
    watch_.See(text);
    HostConsole::Write(text);
  }
  int reports() const { return watch_.reports(); }

 private:
  ReportWatch watch_;
};

// Both words depend on i modulo 7, so documents 7 to 11 repeat the keywords of 0 to 4: i = 1 and i
// = 8 both give "Bahnhof Stadt". VILLA stands in a synonym group only, under no document.
Files Build() {
  qxdb::DatabaseInput in;
  in.system.profile = qxdb::Profile::kEditor;
  in.capitalKeys = true;
  in.index.leafBytes = 60;
  const char* words[] = {"Haus", "Bahnhof", "Garten", "Stadt", "Bibliothek", "Buch", "Bach"};
  for (int i = 0; i < 12; ++i) {
    qxdb::SourceDocument d;
    d.title = "Titel " + std::to_string(i);
    d.lines = {"Erste Zeile\tmit Tab", std::string(90, 'x'), "Letzte"};
    d.keywords = {{std::string(words[i % 7]) + " " + words[(i * 3) % 7], {}}};
    in.documents.push_back(d);
  }
  in.synonyms.push_back({{"HAUS", "GARTEN", "VILLA"}, {}});
  in.synonyms.push_back({{"BUCH", "BIBLIOTHEK"}, {}});
  qxdb::DatabaseImage image;
  // The input is fixed, so a refusal here does not depend on the fuzzed bytes.
  if (!qxdb::MakeDatabaseImage(in, image).ok) std::abort();
  return qxdb::ImageFiles(image);
}

int RunOn(const Files& files, qx::Console& console) {
  qx::MemoryFileSystem fs;
  fs.MakeDirectory("B");
  for (const auto& [path, bytes] : files) fs.Put(path, bytes);
  qx::Run run(fs, console);
  return qx::RunProgram(run);
}

}  // namespace

const Files& BaseDatabase() {
  // Built at the first call and kept until the process ends, so callers may hold the reference.
  static const Files files = Build();
  return files;
}

RunOutcome RunProgramOn(const Files& files, const std::vector<std::string>& typed) {
  BoundedConsole console(typed);
  const int status = RunOn(files, console);
  return {status, console.reports()};
}

RunOutcome RunProgramOnInput(const Files& files, const std::string& input) {
  std::string bytes = input;
  // The stream reads from bytes, which therefore has to outlive it. If no stream can be made for
  // an empty input, /dev/null gives the same immediate end of file.
  std::FILE* in = ::fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (in == nullptr) in = std::fopen("/dev/null", "rb");
  size_t written = 0;
  cookie_io_functions_t sink{};
  // A C function pointer takes no captures, so the count travels through the cookie. Returning n
  // tells stdio that the whole block was taken.
  sink.write = [](void* cookie, const char*, size_t n) -> ssize_t {
    size_t& total = *static_cast<size_t*>(cookie);
    total += n;
    if (total > kOutputBound) std::abort();
    return static_cast<ssize_t>(n);
  };
  std::FILE* out = ::fopencookie(&written, "w", sink);
  RunOutcome outcome;
  {
    WatchedHostConsole console(in, out);
    outcome.status = RunOn(files, console);
    outcome.reports = console.reports();
  }
  // Closing flushes what stdio still buffers through the sink, so written must still exist here,
  // and the bound can still be passed.
  std::fclose(out);
  std::fclose(in);
  return outcome;
}

// Status 1 with no report or with two fails, as does status 0 with one.
int Verdict(const RunOutcome& outcome) {
  if ((outcome.status == 0 && outcome.reports == 0) ||
      (outcome.status == 1 && outcome.reports == 1)) {
    return 0;
  }
  std::fprintf(stderr, "run ended with status %d after %d fatal reports\n", outcome.status,
               outcome.reports);
  return 1;
}

// With parts = 3, a|b|c|d gives a, b and c|d. Fewer separators give fewer pieces, but there is at
// least one, empty for an empty input, so a caller has to check the count before it indexes.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t parts) {
  static const std::string kSeparator = "\xFF\xFE\xFD\xFC";
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  size_t at = 0;
  while (pieces.size() + 1 < parts) {
    const size_t next = input.find(kSeparator, at);
    if (next == std::string::npos) break;
    pieces.push_back(input.substr(at, next - at));
    at = next + kSeparator.size();
  }
  pieces.push_back(input.substr(at));
  return pieces;
}

}  // namespace qxfuzz
