// Runs in alternation: every round runs each side once, in order (A B A B
// ... for two sides), so that drift of the machine falls on all sides
// alike. A round before the first warms the page cache and is not kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compare/process_run.h"

namespace qxbench {

struct Samples {
  std::vector<double> seconds;
  long peakKiB = 0;   // the largest of the runs
  std::string error;  // of the first run that failed
};

std::vector<Samples> Alternate(const Spawner& spawner, const std::vector<ProcessSetup>& sides,
                               size_t rounds);

double Median(std::vector<double> values);
// The median of a[i] / b[i], the rounds' own ratios.
double MedianRatio(const Samples& a, const Samples& b);
// The smallest and the largest of those ratios.
std::pair<double, double> RatioRange(const Samples& a, const Samples& b);

}  // namespace qxbench
