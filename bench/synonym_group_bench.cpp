// The worst a synonym group can cost: SYN EIN, then FINDEN of the prefix that
// all members of the largest group qxdb build allows share. Every member the
// walk takes expands the whole group, a descent per member, so the cost grows
// with the square of the group's size; the benchmark measures it at the
// limit (and below it, to show the growth) on an in-memory database.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "history/control_record.h"
#include "history/history_file.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/build/keyword_table.h"
#include "search/search_step.h"
#include "storage/command_codes.h"
#include "storage/file_checks.h"

namespace {

// Counts the lines written: the hit list of the step.
class CountingConsole : public qx::Console {
 public:
  void Write(std::string_view text) override {
    for (char c : text) {
      line += c;
      if (c != '\n') continue;
      ++lines;
      if (line.find("Dokument") != std::string::npos) last = line;
      line.clear();
    }
  }
  void WriteRaw(std::string_view bytes) override {}
  bool ReadLine(std::string& line) override {
    line.clear();
    return false;
  }
  bool InputEnded() const override { return true; }
  size_t lines = 0;
  std::string line;
  std::string last;  // the last line that counts documents
};

// Member n of the group: S1 and four letters, so that S1* takes them all.
std::string Member(size_t n) {
  std::string name = "S1";
  for (int i = 0; i < 4; ++i, n /= 26) name.insert(2, 1, static_cast<char>('A' + n % 26));
  return name;
}

// size one-record documents, document i under member i; one group of all.
std::unique_ptr<qx::MemoryFileSystem> GroupDatabase(size_t size) {
  qxdb::DatabaseInput input;
  qxdb::SynonymGroup group;
  for (size_t i = 0; i < size; ++i) {
    qxdb::SourceDocument d;
    d.title = "Dokument " + std::to_string(i + 1);
    d.keywords = {{Member(i), {}}};
    input.documents.push_back(d);
    group.names.push_back(Member(i));
  }
  input.synonyms.push_back(group);
  qxdb::DatabaseImage image;
  if (!qxdb::MakeDatabaseImage(input, image).ok) return nullptr;
  auto files = std::make_unique<qx::MemoryFileSystem>();
  for (const auto& [name, bytes] : qxdb::ImageFiles(image)) files->Put(name, bytes);
  return files;
}

void BM_SynonymGroupPrefix(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::unique_ptr<qx::MemoryFileSystem> database = GroupDatabase(size);
  if (!database) {
    state.SkipWithError("the group is not built");
    return;
  }
  CountingConsole console;
  qx::Storage st;
  st.fs = database.get();
  st.console = &console;
  qx::HistoryFile history;
  qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
  qx::IndexFile index;
  qx::OpenExisting(st, index.file, "B:INV.QX0", 512);
  qx::SetSynonymSearch(history.control, true);  // SYN EIN
  qx::SearchValue value;
  for (char c : std::string("S1*")) value.text[value.length++] = c;
  value.literalPrefixLength = 2;
  for (auto _ : state) {
    console.lines = 0;
    qx::RunSearchStep(st, index, history, qx::kCmdFinden, value);
    if (st.fatalFlag) state.SkipWithError("the search failed");
  }
  state.counters["members"] = static_cast<double>(size);
  state.counters["lines"] = static_cast<double>(console.lines);
  state.counters["documents"] = std::atoi(console.last.c_str());
}

BENCHMARK(BM_SynonymGroupPrefix)
    ->Arg(10)
    ->Arg(qxdb::kMostSynonymNames / 2)
    ->Arg(qxdb::kMostSynonymNames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
