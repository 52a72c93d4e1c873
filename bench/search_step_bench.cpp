// Search steps on the largest database the format allows: 32763 one-record
// documents, 60000 keys, 1000 synonym groups, as `qxdb generate` makes it.
// Each case reports the index blocks its searches read against the least a
// search can read: one block per tree level, then every block of the leaf
// sequence from the leaf of the first key not smaller than the literal
// prefix up to the block of the key that ends the walk (the continuation
// blocks of the keys taken included). Reads are counted by a file system
// wrapper here, not by the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "history/control_record.h"
#include "history/history_file.h"
#include "platform/console.h"
#include "platform/forwarding_file_system.h"
#include "platform/memory_file_system.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "search/index_block.h"
#include "search/search_step.h"
#include "search/wildcard_match.h"
#include "storage/command_codes.h"
#include "storage/file_checks.h"

namespace {

// Counts the reads of one file.
class CountingFileSystem : public qx::ForwardingFileSystem {
 public:
  CountingFileSystem(qx::FileSystem& inner, std::string counted)
      : ForwardingFileSystem(inner), counted_(std::move(counted)) {}
  size_t reads = 0;

  uint16_t Open(const std::string& name, qx::OpenMode mode, qx::FileHandle& handle) override {
    const uint16_t status = inner_.Open(name, mode, handle);
    if (status == 0 && name == counted_) countedHandle_ = handle;
    return status;
  }
  uint16_t Read(qx::FileHandle h, uint64_t offset, uint8_t* data, size_t size) override {
    if (h == countedHandle_) ++reads;
    return inner_.Read(h, offset, data, size);
  }

 private:
  std::string counted_;
  qx::FileHandle countedHandle_ = -1;
};

// Keeps only the last text written: a step's closing line.
class NullConsole : public qx::Console {
 public:
  void Write(std::string_view text) override { last = text; }
  void WriteRaw(std::string_view bytes) override { last = bytes; }
  bool ReadLine(std::string& line) override {
    line.clear();
    return false;
  }
  bool InputEnded() const override { return true; }
  std::string last;
};

// The leaf sequence as the bench reads it from the blocks: each keyword
// entry with the block of its first and of its last part.
struct LeafEntry {
  std::string key;
  uint8_t kind = 0;
  uint16_t count = 0;  // of the last part
  size_t block = 0;
  size_t lastBlock = 0;
};

struct IndexModel {
  std::vector<LeafEntry> entries;
  size_t endBlock = 0;
  size_t levels = 0;
};

IndexModel ModelOf(const std::vector<uint8_t>& inv, size_t levels) {
  IndexModel m;
  m.levels = levels;
  const size_t blocks = inv.size() / 512;
  for (size_t n = 1; n < blocks; ++n) {
    const uint8_t* block = inv.data() + 512 * n;
    const uint8_t kind = qx::BlockKind(block);
    if (kind == 0) {
      m.endBlock = n;
      break;
    }
    if (kind != 2) continue;
    std::vector<qx::KeywordEntryView> views;
    qx::IndexFault fault;
    qx::DecodeKeywordBlock(block, views, fault);
    for (const qx::KeywordEntryView& v : views) {
      LeafEntry e{std::string(qx::KeyOf(block, v)), v.kind, v.documentCount, n, n};
      for (uint16_t mark = v.continuation; mark != 0;) {
        ++e.lastBlock;
        std::vector<qx::KeywordEntryView> part;
        qx::DecodeKeywordBlock(inv.data() + 512 * e.lastBlock, part, fault);
        mark = part.front().continuation;
        e.count = part.front().documentCount;
      }
      m.entries.push_back(e);
    }
  }
  return m;
}

// The least number of blocks a search for the value reads.
size_t LeastReads(const IndexModel& m, const std::string& value) {
  const size_t prefixLength = std::min(value.find_first_of("*?"), value.size());
  const std::string prefix = value.substr(0, prefixLength);
  const bool wildcard = prefixLength < value.size();
  auto first = std::lower_bound(m.entries.begin(), m.entries.end(), prefix,
                                [](const LeafEntry& e, const std::string& p) { return e.key < p; });
  if (first == m.entries.end()) return m.levels + 1;  // the last leaf, then the end block
  size_t last = m.endBlock;
  for (auto e = first; e != m.entries.end(); ++e) {
    const bool match = qx::MatchPattern(value, e->key);
    if (!(match || (wildcard && e->key.starts_with(prefix)))) {
      last = e->block;
      break;
    }
  }
  return m.levels - 1 + (last - first->block + 1);
}

struct Database {
  qx::MemoryFileSystem files;
  IndexModel model;
  std::string frequent, middling, rare;  // keys with the most, about 50 and 1 documents
  std::string member;                    // a synonym entry's key
};

const Database& TheDatabase() {
  static const std::unique_ptr<Database> db = [] {
    auto d = std::make_unique<Database>();
    qxdb::DatabaseInput input;
    qxdb::GenerateCorpus({32763, 60000, 42, 1000, 8}, input);
    qxdb::DatabaseImage image;
    const qxdb::Status st = qxdb::MakeDatabaseImage(input, image);
    if (!st.ok) return d;
    auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
    d->files.Put("QXSYS.COM", bytes(image.system));
    d->files.Put("B/DOC.QX0", bytes(image.documents));
    d->files.Put("B/INV.QX0", bytes(image.index.bytes));
    d->model = ModelOf(image.index.bytes, image.index.levels);
    const LeafEntry* most = nullptr;
    for (const LeafEntry& e : d->model.entries) {
      if (d->member.empty() && e.kind == 3) d->member = e.key;
      if (e.kind != 0) continue;
      if (most == nullptr || e.count > most->count) most = &e;
      if (d->middling.empty() && e.count >= 45 && e.count <= 55) d->middling = e.key;
      if (d->rare.empty() && e.count == 1 && e.key.size() > 6) d->rare = e.key;
    }
    d->frequent = most->key;
    return d;
  }();
  return *db;
}

struct Step {
  uint8_t command;
  std::string value;
};

// Synonyms on, the least is not given: each name of the group costs a
// descent of its own.
void RunSteps(benchmark::State& state, const std::vector<Step>& steps, bool synonyms) {
  const Database& db = TheDatabase();
  if (db.model.entries.empty()) {
    state.SkipWithError("no database");
    return;
  }
  qx::MemoryFileSystem files = db.files;
  CountingFileSystem counting(files, "B:INV.QX0");
  NullConsole console;
  qx::Storage st;
  st.fs = &counting;
  st.console = &console;
  qx::HistoryFile history;
  qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
  qx::IndexFile index;
  qx::OpenExisting(st, index.file, "B:INV.QX0", 512);
  qx::SetSynonymSearch(history.control, synonyms);
  size_t least = 0;
  for (const Step& s : steps) least += LeastReads(db.model, s.value);
  size_t reads = 0;
  int documents = 0;
  for (auto _ : state) {
    counting.reads = 0;
    for (const Step& s : steps) {
      qx::RunSearchStep(st, index, history, s.command, qx::SearchValueOf(s.value));
    }
    reads = counting.reads;
    documents = std::atoi(console.last.c_str());  // 0 for "Kein Dokument ..."
    if (st.fatalFlag) state.SkipWithError("a search failed");
  }
  state.counters["blocks_read"] = static_cast<double>(reads);
  if (!synonyms) state.counters["blocks_least"] = static_cast<double>(least);
  state.counters["documents"] = documents;
}

void BM_Search(benchmark::State& state, int which) {
  const Database& db = TheDatabase();
  const std::string prefix5 = db.middling.substr(0, 5);
  const std::vector<std::vector<Step>> cases = {
      {{qx::kCmdFinden, db.frequent}},
      {{qx::kCmdFinden, db.middling}},
      {{qx::kCmdFinden, db.rare}},
      {{qx::kCmdFinden, db.frequent.substr(0, 2) + "*"}},
      {{qx::kCmdFinden, prefix5 + "*"}},
      {{qx::kCmdFinden, "*"}},
      {{qx::kCmdFinden, "*XYZ"}},
      {{qx::kCmdFinden, "*A*A*A*A*A*A*A*A*A*B"}},
      {{qx::kCmdFinden, db.frequent},
       {qx::kCmdOder, db.middling},
       {qx::kCmdUnd, db.frequent.substr(0, 1) + "*"},
       {qx::kCmdNicht, db.rare},
       {qx::kCmdOder, prefix5 + "*"},
       {qx::kCmdUnd, "*A*"},
       {qx::kCmdNicht, db.middling},
       {qx::kCmdOder, db.rare},
       {qx::kCmdUnd, "?" + db.frequent.substr(1)},
       {qx::kCmdNicht, "*E"}},
  };
  if (which < static_cast<int>(cases.size())) {
    RunSteps(state, cases[which], false);
  } else {
    RunSteps(state, {{qx::kCmdFinden, db.member}}, true);
  }
}

BENCHMARK_CAPTURE(BM_Search, ExactFrequent, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, ExactMiddling, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, ExactRare, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, Prefix2, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, Prefix5, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, Star, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, StarXYZ, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, StarAStarB, 7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, ChainOf10Steps, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, SynonymMember, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
