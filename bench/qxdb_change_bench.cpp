// The cost of a change against a full build, at the document limit: `qxdb add`
// of 100 references to a database of 32,663 documents, and `qxdb revise`
// after 100 deletions and 100 edited texts in a database of 32,763, each
// beside a `qxdb build` of the same 32,763 documents. Each run is a fresh
// qxdb process; only its own run is timed (the copy of the database it works
// on is made and put on the disk before). Each run is paired with a build
// run just before it, so that both meet the same load of the machine; the
// counter build_ratio is the runs' time over the builds', the figure to
// hold under 0.2.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kCorpus[] = "--documents 32763 --keywords 60000 --seed 1 --synonym-groups 1000";
constexpr int kAdded = 100;
constexpr int kDeleted = 100;
constexpr int kEdited = 100;
constexpr char kBuildOptions[] = "--synonyms corpus.syn --keys keywords";

std::string QxdbPath() {
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "qxdb").string();
}

std::vector<uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void Put16(std::vector<uint8_t>& b, size_t at, size_t value) {
  b.at(at) = static_cast<uint8_t>(value & 0xFF);
  b.at(at + 1) = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// What a run of qxsuche leaves in the change register and TERM.QX0: the
// first kDeleted documents deleted ("D"), the next kEdited with an edited
// text of the labelled layout that gives them new keys ("C"), every entry
// marked "U". The generated documents take one record each.
void DeleteAndEdit(const fs::path& drive) {
  std::vector<uint8_t> access = Read(drive / "ACCESS.QX0");
  std::vector<uint8_t> term = Read(drive / "TERM.QX0");
  const size_t entries = kDeleted + kEdited;
  access.resize(512 * (1 + (entries + 63) / 64), 0);
  for (size_t k = 1; k <= entries; ++k) {
    const size_t document = 5 + (k - 1);
    const size_t at = 512 * ((k + 63) / 64) + 8 * ((k - 1) % 64);
    size_t replacement = 0;
    if (k > kDeleted) {
      replacement = term.size() / 256;
      std::vector<uint8_t> record(256, 0x1A);
      Put16(record, 0, 1);
      record[2] = ' ';
      Put16(record, 3, 0);
      Put16(record, 5, 247);
      Put16(record, 7, document);
      // "Schlagw\x94rter:" in code page 437.
      const std::string text = "Bearbeitet " + std::to_string(document) +
                               "\r\nSchlagw\x94rter: NEU" + std::to_string(k) + "; GEAENDERT\r\n";
      std::copy(text.begin(), text.end(), record.begin() + 9);
      term.insert(term.end(), record.begin(), record.end());
    }
    Put16(access, at, document);
    Put16(access, at + 2, replacement);
    Put16(access, at + 4, k);
    access[at + 6] = k > kDeleted ? 'C' : 'D';
    access[at + 7] = 'U';
  }
  Put16(access, 0, entries);
  Put16(access, 2, term.size() / 256 - 1);
  Write(drive / "ACCESS.QX0", access);
  Write(drive / "TERM.QX0", term);
}

class ChangeAtLimit : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    dir_ = (fs::temp_directory_path() / "qxdb-change-XXXXXX").string();
    if (mkdtemp(dir_.data()) == nullptr) {
      dir_.clear();
      return;
    }
    ready_ =
        Run(QxdbPath() + " generate " + kCorpus + " --export corpus.qxt") &&
        Run("awk '/^TITEL: /{n++} n<=" + std::to_string(32763 - kAdded) +
            "' corpus.qxt >base.qxt") &&
        Run("awk '/^TITEL: /{n++} n>" + std::to_string(32763 - kAdded) + "' corpus.qxt >new.qxt") &&
        Run(QxdbPath() + " build base.qxt " + kBuildOptions + " --out base") &&
        Run(QxdbPath() + " build base.qxt new.qxt " + kBuildOptions + " --out whole");
  }

  void TearDown(const benchmark::State&) override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

 protected:
  bool Run(const std::string& command) const {
    const std::string line = "cd '" + dir_ + "' && { " + command + "; } >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }

  // Seconds the command took, or -1 when it failed.
  double Timed(const std::string& command) const {
    const auto start = std::chrono::steady_clock::now();
    if (!Run(command)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Runs qxdb with args on a fresh copy of the database from, prepared by
  // prepare; only the run is timed.
  // expected: a line of the run's output that says it did the work.
  template <typename Prepare>
  void Measure(benchmark::State& state, const std::string& from, const std::string& args,
               Prepare prepare, const std::string& expected) {
    if (!ready_) {
      state.SkipWithError("no temporary directory or no limit corpus");
      return;
    }
    double total = 0;
    double builds = 0;
    for (auto _ : state) {
      // The build of the same documents beside each run, so that both meet
      // the same load of the machine.
      const double build =
          Timed(QxdbPath() + " build base.qxt new.qxt " + kBuildOptions + " --out built --replace");
      const bool copied = Run("rm -rf db && cp -r " + from + " db");
      prepare(fs::path(dir_) / "db" / "B");
      // The database lies on the disk before the run, as a database at rest
      // does: the run's own syncs do not write the copy.
      ::sync();
      const double s = Timed(QxdbPath() + " " + args + " >run.out");
      const bool done =
          s >= 0 && Run("grep -qF '" + expected + "' run.out") && Run(QxdbPath() + " check db");
      if (!copied || !done || build < 0) {
        state.SkipWithError(("qxdb " + args + " failed").c_str());
        return;
      }
      state.SetIterationTime(s);
      total += s;
      builds += build;
    }
    state.counters["build_ms"] = builds * 1000 / static_cast<double>(state.iterations());
    state.counters["build_ratio"] = builds > 0 ? total / builds : 0;
  }

  std::string dir_;
  bool ready_ = false;
};

BENCHMARK_DEFINE_F(ChangeAtLimit, FullBuild)(benchmark::State& state) {
  Measure(
      state, "base", std::string("build base.qxt new.qxt ") + kBuildOptions + " --out db --replace",
      [](const fs::path&) {}, "32,763 documents");
}
BENCHMARK_REGISTER_F(ChangeAtLimit, FullBuild)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(ChangeAtLimit, AddHundredReferences)(benchmark::State& state) {
  Measure(
      state, "base", "add db new.qxt", [](const fs::path&) {}, "0 deleted, 0 edited, 100 added");
}
BENCHMARK_REGISTER_F(ChangeAtLimit, AddHundredReferences)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(ChangeAtLimit, ReviseHundredDeletionsAndEdits)(benchmark::State& state) {
  Measure(state, "whole", "revise db", DeleteAndEdit, "100 deleted, 100 edited, 0 added");
}
BENCHMARK_REGISTER_F(ChangeAtLimit, ReviseHundredDeletionsAndEdits)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
