#include "fuzz_run.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host_console.h"
#include "platform/memory_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/build/database_builder.h"
#include "run/program_frame.h"
#include "run/run.h"

namespace qxfuzz {
namespace {

constexpr size_t kOutputBound = size_t{64} << 20;

// Typed lines as in the tests; what is written is only counted.
class BoundedConsole : public qx::ScriptedConsole {
 public:
  explicit BoundedConsole(const std::vector<std::string>& typed) : ScriptedConsole(typed) {}
  void Write(std::string_view text) override { Count(text.size()); }
  void WriteRaw(std::string_view bytes) override { Count(bytes.size()); }

 private:
  void Count(size_t n) {
    written_ += n;
    if (written_ > kOutputBound) std::abort();
  }
  size_t written_ = 0;
};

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
  static const Files files = Build();
  return files;
}

int RunProgramOn(const Files& files, const std::vector<std::string>& typed) {
  BoundedConsole console(typed);
  return RunOn(files, console);
}

int RunProgramOnInput(const Files& files, const std::string& input) {
  std::string bytes = input;
  std::FILE* in = ::fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (in == nullptr) in = std::fopen("/dev/null", "rb");
  size_t written = 0;
  cookie_io_functions_t sink{};
  sink.write = [](void* cookie, const char*, size_t n) -> ssize_t {
    size_t& total = *static_cast<size_t*>(cookie);
    total += n;
    if (total > kOutputBound) std::abort();
    return static_cast<ssize_t>(n);
  };
  std::FILE* out = ::fopencookie(&written, "w", sink);
  int status = 0;
  {
    qx::HostConsole console(in, out);
    status = RunOn(files, console);
  }
  std::fclose(out);
  std::fclose(in);
  return status;
}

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
