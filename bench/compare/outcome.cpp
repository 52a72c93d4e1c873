/*
 * Reduces the text output of the search program and of sqlite3 to the same form, a list of counts
 * in order of appearance and a number of rows, and compares the two. The search program's lines
 * are recognised by patterns, some tried only for the result shape that prints them; sqlite3's
 * lines are told apart by being numeric or not. For saved results the rows of both sides come from
 * the save file instead.
 */
#include "compare/outcome.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace qxbench {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool IsNumber(const std::string& s) {
  // Nine digits at most keep std::stol within a 32-bit long; a longer run of digits counts as a
  // row.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Saved documents: the title line of each begins "Dokument ".
size_t SavedDocuments(const std::string& saved) {
  size_t n = 0;
  for (const std::string& line : Lines(saved)) n += line.starts_with("Dokument ");
  return n;
}

}  // namespace

Outcome ProgramOutcome(ResultShape shape, const std::string& output, const std::string& saved) {
  // Nothing echoes the typed lines, so a step's closing line may follow the
  // prompt on its line.
  static const std::regex found("(^|: )([0-9]+) Dokument\\(e\\) erf");
  static const std::regex historyLine(
      "^   [ 0-9]{2}[0-9]  (Finde |Und   |Nicht |Oder  )    .{21} *([0-9]+)$");
  // Takes lines such as "HAUS (12)" or "HAUS (S)"; a blank within the word rules the line out.
  static const std::regex listed("^[^ ]+ \\(([0-9]+|S)\\)$");
  // A number right-aligned to five places after one blank and followed by two, so 12 stands behind
  // four blanks.
  static const std::regex title("^ [ 0-9]{4}[0-9]  ");
  Outcome o;
  for (const std::string& line : Lines(output)) {
    std::smatch m;
    if (std::regex_search(line, m, found)) {
      o.numbers.push_back(std::stol(m[2]));
    } else if (line.find("Kein Dokument erf") != std::string::npos) {
      // A step without a hit is kept as 0, so later counts stay at the same index as their
      // counterparts from sqlite3.
      o.numbers.push_back(0);
    } else if (shape == ResultShape::kHistory && std::regex_match(line, m, historyLine)) {
      o.numbers.push_back(std::stol(m[2]));
    } else if (shape == ResultShape::kListing && std::regex_match(line, listed)) {
      ++o.rows;
    } else if (shape == ResultShape::kTitles && std::regex_search(line, title)) {
      ++o.rows;
    }
  }
  if (shape == ResultShape::kSaved) o.rows = SavedDocuments(saved);
  return o;
}

Outcome Fts5Outcome(ResultShape shape, const std::string& output, const std::string& saved) {
  Outcome o;
  for (const std::string& line : Lines(output)) {
    if (IsNumber(line)) {
      o.numbers.push_back(std::stol(line));
    } else if (!line.empty()) {
      ++o.rows;
    }
  }
  if (shape == ResultShape::kSaved) o.rows = SavedDocuments(saved);
  return o;
}

std::string CompareOutcomes(const Outcome& program, const Outcome& fts5) {
  const size_t n = std::min(program.numbers.size(), fts5.numbers.size());
  // The first differing count is reported ahead of any difference in length or rows: 12, 3 against
  // 12, 4 gives "count 2: 3 against 4".
  for (size_t i = 0; i < n; ++i) {
    if (program.numbers[i] != fts5.numbers[i]) {
      return "count " + std::to_string(i + 1) + ": " + std::to_string(program.numbers[i]) +
             " against " + std::to_string(fts5.numbers[i]);
    }
  }
  if (program.numbers.size() != fts5.numbers.size()) {
    return std::to_string(program.numbers.size()) + " counts against " +
           std::to_string(fts5.numbers.size());
  }
  if (program.rows != fts5.rows) {
    return std::to_string(program.rows) + " rows against " + std::to_string(fts5.rows);
  }
  return "";
}

}  // namespace qxbench
