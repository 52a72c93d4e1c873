/*
 * Times processes against each other and reduces the samples to medians and ratios. Ratios pair
 * run i of one side with run i of the other, so a kept round adds a time to every side, even where
 * a run failed.
 */
#include "compare/measure.h"

#include <algorithm>

namespace qxbench {

std::vector<Samples> Alternate(const Spawner& spawner, const std::vector<ProcessSetup>& sides,
                               size_t rounds) {
  std::vector<Samples> samples(sides.size());
  // Counts from 0 to rounds inclusive: with rounds = 5 each side runs six times and keeps five. An
  // error in round 0 is still recorded.
  for (size_t round = 0; round <= rounds; ++round) {
    for (size_t s = 0; s < sides.size(); ++s) {
      const ProcessResult r = RunProcess(spawner, sides[s]);
      Samples& out = samples[s];
      if (out.error.empty() && (!r.started || r.exitStatus != 0)) {
        out.error = CommandLine(sides[s]) + ": " +
                    (r.error.empty() ? "exit status " + std::to_string(r.exitStatus) : r.error);
      }
      if (round == 0) continue;
      out.seconds.push_back(r.seconds);
      out.peakKiB = std::max(out.peakKiB, r.peakKiB);
    }
  }
  return samples;
}

// For an even count the two middle values are averaged: 1, 2, 4 and 9 give 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

std::vector<double> Ratios(const Samples& a, const Samples& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.seconds.size() && i < b.seconds.size(); ++i) {
    if (b.seconds[i] > 0) ratios.push_back(a.seconds[i] / b.seconds[i]);
  }
  return ratios;
}

}  // namespace

double MedianRatio(const Samples& a, const Samples& b) { return Median(Ratios(a, b)); }

std::pair<double, double> RatioRange(const Samples& a, const Samples& b) {
  const std::vector<double> r = Ratios(a, b);
  if (r.empty()) return {0, 0};
  const auto [low, high] = std::minmax_element(r.begin(), r.end());
  return {*low, *high};
}

}  // namespace qxbench
