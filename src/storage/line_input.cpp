/*
 * Turns a typed line into the form the program compares: ReadNormalizedLine passes console input
 * through NormalizeLine, and AskYesNo judges the first character of that result.
 */
#include "storage/line_input.h"

#include "storage/system_record_layout.h"

namespace qx {

std::string NormalizeLine(const std::string& line, const SystemRecord& config) {
  std::string result;
  for (const char c : line) {
    // Bytes from 0x80 up must index entries 128 to 255; as a signed char they would be negative.
    const auto u = static_cast<uint8_t>(c);
    if ((c >= '0' && c <= '9') || c == '*' || c == '?') {
      result += c;
    } else if (c == ' ') {
      // One blank at the end of the line survives.
      if (!result.empty() && result.back() != ' ') result += ' ';
    } else {
      const CharClass entry = config.charClassTable[u];
      if (entry.cls == sysrec::kClassLetter || entry.cls == sysrec::kClassOther ||
          entry.cls == sysrec::kClassKept) {
        result += static_cast<char>(entry.replacement);
      }
    }
  }
  return result;
}

std::string ReadNormalizedLine(Console& console, const SystemRecord& config) {
  return NormalizeLine(ReadConsoleLine(console, kConsoleLineMax), config);
}

bool AskYesNo(Console& console, const SystemRecord& config, std::string* answer) {
  console.Write("Antworten Sie dann mit J ");
  const std::string line = ReadNormalizedLine(console, config);
  if (answer != nullptr) *answer = line;
  // A typed "j" counts only if the table replaces it with "J".
  return !line.empty() && line[0] == 'J';
}

}  // namespace qx
