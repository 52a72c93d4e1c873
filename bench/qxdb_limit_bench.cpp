// Time and peak memory of the qxdb program at the document limit: `qxdb build`
// of the exported limit corpus (32763 documents, 60000 keys, 1000 synonym
// groups), a row for each source format it is written in (`qxdb generate
// --export corpus.EXT`: the same references in each), and `qxdb generate` of
// the same corpus. Each run is a fresh qxdb
// process, started by /usr/bin/time, whose report of the process's peak
// resident set is the peak_rss_MiB counter (the largest of the runs); the
// time includes starting the shell and /usr/bin/time, about a millisecond.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kCorpus[] = "--documents 32763 --keywords 60000 --seed 1 --synonym-groups 1000";

// The qxdb program built beside this benchmark program.
std::string QxdbPath() {
  std::error_code ec;
  return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "qxdb").string();
}

// The source formats of the rows of BuildOfTheExport, by their extension.
constexpr const char* kFormats[] = {"qxt", "ris", "bib", "json", "nbib",
                                    "ciw", "tsv", "csv", "xml"};

class LimitCorpus : public benchmark::Fixture {
 public:
  // The corpus in the format of the row's argument.
  void SetUp(const benchmark::State& state) override {
    dir_ = (fs::temp_directory_path() / "qxdb-limit-XXXXXX").string();
    if (mkdtemp(dir_.data()) == nullptr) dir_.clear();
    const size_t format = state.range(0);
    export_ = std::string("corpus.") + kFormats[format < std::size(kFormats) ? format : 0];
    ready_ = !dir_.empty() && fs::exists("/usr/bin/time") &&
             Run(QxdbPath() + " generate " + kCorpus + " --export " + export_);
  }

  void TearDown(const benchmark::State& state) override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

 protected:
  bool Run(const std::string& command) const {
    const std::string line = "cd '" + dir_ + "' && " + command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }

  // Runs qxdb with the arguments; its peak resident set in KiB, or -1 when
  // it failed.
  long RunQxdb(const std::string& args) const {
    std::error_code ec;
    fs::remove_all(fs::path(dir_) / "db", ec);
    if (!Run("/usr/bin/time -f %M -o rss.txt " + QxdbPath() + " " + args)) return -1;
    long kib = -1;
    std::ifstream(fs::path(dir_) / "rss.txt") >> kib;
    return kib;
  }

  void Measure(benchmark::State& state, const std::string& args) {
    if (!ready_) {
      state.SkipWithError("no temporary directory, /usr/bin/time or export");
      return;
    }
    long peak = 0;
    for (auto _ : state) {
      const long kib = RunQxdb(args);
      if (kib < 0) {
        state.SkipWithError(("qxdb " + args + " failed").c_str());
        return;
      }
      peak = std::max(peak, kib);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
  }

  std::string dir_;
  std::string export_;  // the name of the corpus file
  bool ready_ = false;
};

BENCHMARK_DEFINE_F(LimitCorpus, BuildOfTheExport)(benchmark::State& state) {
  state.SetLabel(export_);
  Measure(state,
          "build " + export_ + " --synonyms corpus.syn --keys keywords --layout plain --out db");
}
BENCHMARK_REGISTER_F(LimitCorpus, BuildOfTheExport)
    ->DenseRange(0, std::size(kFormats) - 1)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(LimitCorpus, Generate)(benchmark::State& state) {
  Measure(state, std::string("generate ") + kCorpus + " --out db");
}
BENCHMARK_REGISTER_F(LimitCorpus, Generate)
    ->Arg(0)  // SetUp's export: the .qxt corpus, which generate does not read
    ->Iterations(5)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
