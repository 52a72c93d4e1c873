// Typed lines as the program compares them: normalised through the
// configuration's character table, and the yes/no question.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/console_line.h"
#include "storage/system_record.h"

namespace qx {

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
