// The table of one corpus size and the targets over all sizes, as qxcompare
// prints them.
#pragma once

#include <string>
#include <vector>

#include "compare/measure.h"

namespace qxbench {

struct Row {
  std::string name;
  std::string slug;
  bool tool = false;  // a qxdb run against the FTS5 load
  bool fts5FromIndex = true;
  bool worstPattern = false;
  size_t fullScans = 0;
  Samples qx, fts;
  Samples cat;   // cat INV.QX0, fullScans times in one process
  Samples star;  // the `*` dialogue, beside the worst pattern
  long reads = -1, least = -1;
  std::string results;  // "same", or what differs
};

struct SizeReport {
  size_t documents = 0;
  std::vector<Row> rows;
};

void PrintTable(const SizeReport& report, size_t rounds);
// Times at the largest size, the peak resident set at every size.
void PrintTargets(const std::vector<SizeReport>& reports);

}  // namespace qxbench
