// What a dialogue's output says, reduced to what both programs must agree on:
// the numbers (document counts of the steps, and of the GESCH lines) and the
// rows (listed keywords, title lines or saved documents).
#pragma once

#include <string>
#include <vector>

#include "compare/scenarios.h"

namespace qxbench {

struct Outcome {
  std::vector<long> numbers;
  size_t rows = 0;
};

// The search program's console output (UTF-8) and the save file it left.
Outcome ProgramOutcome(ResultShape shape, const std::string& output, const std::string& saved);
// sqlite3's output: lines that are a number are numbers, other lines rows.
Outcome Fts5Outcome(ResultShape shape, const std::string& output, const std::string& saved);

// Empty when they agree; else what differs first.
std::string CompareOutcomes(const Outcome& program, const Outcome& fts5);

}  // namespace qxbench
