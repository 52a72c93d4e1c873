// Keyboard input: a raw line, a line normalised through the configuration's
// character table, and the yes/no question.
#pragma once

#include <cstddef>
#include <string>

#include "run/console.h"
#include "storage/system_record.h"

namespace qx {

inline constexpr size_t kConsoleLineMax = 80;

// One typed line: its first 80 characters are kept (the rest of the line is
// read and discarded), at most maximum of them returned, trailing blanks cut.
std::string ReadConsoleLine(Console& console, size_t maximum);

// Normalises a line: digits, "*" and "?" pass; blanks collapse and never
// lead; every other character passes only when its class is 1, 2 or 10, as
// its replacement character.
std::string NormalizeLine(const std::string& line, const SystemRecord& config);

// ReadConsoleLine(80), normalised.
std::string ReadNormalizedLine(Console& console, const SystemRecord& config);

// Writes "Antworten Sie dann mit J ", reads a normalised answer and returns
// true when it begins with "J". The answer is left in *answer when given.
bool AskYesNo(Console& console, const SystemRecord& config, std::string* answer = nullptr);

}  // namespace qx
