// Time and peak memory of generating the largest database the format allows:
// 32763 one-record documents with keywords from 60000 keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"

namespace {

// Runs the corpus generator and the database builder together in the timed loop, within this
// process, so the peak covers both. The files go to a db directory below a fresh temporary one,
// which is removed after the loop. The block count comes from the last index built.
void BM_GenerateLargestDatabase(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "qxdb-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  size_t indexBlocks = 0;
  for (auto _ : state) {
    qxdb::DatabaseInput input;
    qxdb::GenerateCorpus({32763, 60000, 42, 1000, 8}, input);
    qxdb::BuildResult result;
    const qxdb::Status st = qxdb::BuildDatabase(input, dir + "/db", result);
    if (!st.ok) state.SkipWithError(st.message.c_str());
    indexBlocks = result.index.bytes.size() / 512;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in KiB on Linux, so 204800 is reported as 200 MiB.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["index_blocks"] = static_cast<double>(indexBlocks);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_GenerateLargestDatabase)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
