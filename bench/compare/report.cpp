/*
 * Turns the measured rows into text on standard output: one table for a corpus size, then a list
 * of verdicts over all sizes. PrintTargets sorts rows into its groups by their flags (tool,
 * fts5FromIndex, fullScans, worstPattern), so a row with a wrong flag is judged against the wrong
 * limit or not at all. Time targets look at the largest size alone; memory targets look at every
 * size and at the growth from the smallest to the largest.
 */
#include "compare/report.h"

#include <algorithm>
#include <cstdio>

namespace qxbench {
namespace {

std::string Fixed(double v, int decimals = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

double Ms(const Samples& s) { return Median(s.seconds) * 1000; }

// Only prints the verdict: a missed target does not change the exit status of the program. Callers
// compare the unrounded ratio, so 0.5004 against a limit of 0.5 shows as 0.500x and still says
// MISSED.
void Target(bool met, const std::string& text) {
  std::printf("  %-7s %s\n", met ? "met" : "MISSED", text.c_str());
}

const Row* Find(const SizeReport& r, const std::string& slug) {
  for (const Row& row : r.rows) {
    if (row.slug == slug) return &row;
  }
  return nullptr;
}

}  // namespace

void PrintTable(const SizeReport& r, size_t rounds) {
  std::printf(
      "\n%zu documents, %zu rounds in alternation (medians; ratio: median of the rounds' "
      "own ratios)\n\n",
      r.documents, rounds);
  std::printf("%-30s %10s %9s %6s %11s %8s %8s %8s %8s  %s\n", "scenario", "qxsuche ms", "FTS5 ms",
              "ratio", "range", "qx KiB", "FTS5 KiB", "INV read", "least", "results");
  for (const Row& row : r.rows) {
    // A negative count means there is none to show, as in the tool rows, which keep the default of
    // -1.
    std::string reads = "-", least = "-";
    if (row.reads >= 0) reads = std::to_string(row.reads);
    if (row.least >= 0) least = std::to_string(row.least);
    const auto [low, high] = RatioRange(row.qx, row.fts);
    const std::string range = Fixed(low) + "-" + Fixed(high);
    std::printf("%-30s %10.2f %9.2f %6.2f %11s %8ld %8ld %8s %8s  %s\n", row.name.c_str(),
                Ms(row.qx), Ms(row.fts), MedianRatio(row.qx, row.fts), range.c_str(),
                row.qx.peakKiB, row.fts.peakKiB, reads.c_str(), least.c_str(),
                row.tool ? "-" : row.results.c_str());
  }
  for (const Row& row : r.rows) {
    if (row.fullScans > 0) {
      std::printf("  %s: cat INV.QX0 x%zu %.2f ms, qxsuche %.2fx of it\n", row.name.c_str(),
                  row.fullScans, Ms(row.cat), MedianRatio(row.qx, row.cat));
    }
  }
}

void PrintTargets(const std::vector<SizeReport>& reports) {
  // reports must not be empty, since the iterator is dereferenced at once. Among equal sizes both
  // searches return the first one, which the comparison of addresses further down relies on.
  const SizeReport& limit = *std::max_element(
      reports.begin(), reports.end(),
      [](const SizeReport& a, const SizeReport& b) { return a.documents < b.documents; });
  const SizeReport& small = *std::min_element(
      reports.begin(), reports.end(),
      [](const SizeReport& a, const SizeReport& b) { return a.documents < b.documents; });
  const std::string at = " at " + std::to_string(limit.documents) + " documents";
  std::printf("\nTargets (times%s)\n", at.c_str());

  std::printf("qxsuche at most 0.5x FTS5 where FTS5 serves the scenario:\n");
  for (const Row& row : limit.rows) {
    if (row.tool || !row.fts5FromIndex) continue;
    const double ratio = MedianRatio(row.qx, row.fts);
    Target(ratio <= 0.5, row.name + ": " + Fixed(ratio, 3) + "x");
  }
  std::printf(
      "left truncation and * at most 2x cat INV.QX0 (as often as the dialogue walks "
      "the index):\n");
  for (const Row& row : limit.rows) {
    // The worst pattern also walks the index, but it is held against the `*` dialogue in the next
    // group instead of against cat.
    if (row.fullScans == 0 || row.worstPattern) continue;
    const double ratio = MedianRatio(row.qx, row.cat);
    Target(ratio <= 2, row.name + ": " + Fixed(ratio, 3) + "x");
  }
  std::printf("worst wildcard pattern at most 2x FINDEN *:\n");
  for (const Row& row : limit.rows) {
    if (!row.worstPattern) continue;
    const double ratio = MedianRatio(row.qx, row.star);
    Target(ratio <= 2, row.name + ": " + Fixed(ratio, 3) + "x");
  }
  std::printf("qxdb generate and build at most 0.5x the FTS5 load:\n");
  for (const Row& row : limit.rows) {
    if (!row.tool) continue;
    const double ratio = MedianRatio(row.qx, row.fts);
    Target(ratio <= 0.5, row.name + ": " + Fixed(ratio, 3) + "x");
  }
  std::printf("qxsuche peak RSS below FTS5's (every size):\n");
  for (const SizeReport& r : reports) {
    for (const Row& row : r.rows) {
      if (row.tool) continue;
      // Equal peaks count as missed; the program has to stay strictly below.
      Target(row.qx.peakKiB < row.fts.peakKiB, row.name + " at " + std::to_string(r.documents) +
                                                   ": " + std::to_string(row.qx.peakKiB) +
                                                   " KiB against " +
                                                   std::to_string(row.fts.peakKiB));
    }
  }
  // With one report, or several of the same size, smallest and largest are the same object and
  // there is no growth to judge.
  if (&small == &limit) return;
  std::printf("qxsuche peak RSS flat, at most 1.1x from %zu to %zu documents:\n", small.documents,
              limit.documents);
  for (const Row& row : limit.rows) {
    const Row* before = Find(small, row.slug);
    // Rows are paired by slug because names may differ between sizes: the save scenario carries
    // its document count in its name. A peak of 0 or less would make the division meaningless. For
    // example, 2000 to 2100 KiB is 1.05x and met, 2000 to 2300 KiB is 1.15x and missed.
    if (row.tool || before == nullptr || before->qx.peakKiB <= 0) continue;
    const double growth = static_cast<double>(row.qx.peakKiB) / before->qx.peakKiB;
    Target(growth <= 1.1, row.name + ": " + std::to_string(before->qx.peakKiB) + " -> " +
                              std::to_string(row.qx.peakKiB) + " KiB, " + Fixed(growth) + "x");
  }
}

}  // namespace qxbench
