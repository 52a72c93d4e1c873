// Time of the wildcard match on patterns whose stars a naive matcher would
// try in every combination, against keys of growing length: the time grows
// with the key, not exponentially.
#include <benchmark/benchmark.h>

#include <string>

#include "search/wildcard_match.h"

namespace {

void BM_ManyStarsNoMatch(benchmark::State& state) {
  const std::string pattern = "*A*A*A*A*A*A*A*A*A*B";
  const std::string key(static_cast<size_t>(state.range(0)), 'A');
  for (auto _ : state) benchmark::DoNotOptimize(qx::MatchPattern(pattern, key));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ManyStarsNoMatch)->RangeMultiplier(4)->Range(20, 5120)->Complexity();

void BM_TypicalKey(benchmark::State& state) {
  const std::string key = "BIBLIOGRAPHIE";
  for (auto _ : state) {
    benchmark::DoNotOptimize(qx::MatchPattern("BIBLIO*", key));
    benchmark::DoNotOptimize(qx::MatchPattern("*LOGIE", key));
    benchmark::DoNotOptimize(qx::MatchPattern("B?BL*G?A*", key));
  }
}

BENCHMARK(BM_TypicalKey);

}  // namespace
