/*
 * Cuts the search value out of the typed line and lets it settle the command code, which must
 * already be set because both table lookups use it. The code then stays, becomes the argument form
 * or becomes kCmdRefused.
 */
#include "run/command_value.h"

#include "run/command_table.h"

namespace qx {

void ExtractValue(Run& run) {
  CommandState& command = run.command;
  const std::string& line = command.commandLine;
  const size_t last = line.size();  // positions are 1-based: line[p - 1]
  auto at = [&line](size_t p) { return line[p - 1]; };

  size_t p = line.find(' ', 1);
  // In "FINDEN ABC" the blank has index 6, so p becomes 7, its 1-based position, and last is 10.
  p = p == std::string::npos ? last : p + 1;
  SearchValue& value = command.value;
  value = SearchValue{};
  if (p >= last) {
    // The command word alone, or followed by one trailing blank.
    command.scanPosition = static_cast<uint8_t>(p);
    return;
  }
  while (p < last && at(p) == ' ') ++p;
  std::string word;
  while (p <= last && word.size() < kSearchValueMax && at(p) != ' ') {
    // A dropped hyphen does not count towards the limit; a word of hyphens alone ends up empty.
    if (at(p) != '-') word += at(p);
    ++p;
  }
  command.scanPosition = static_cast<uint8_t>(p);
  value = SearchValueOf(word);
  if (value.length == 0) {
    if (!CommandRowOf(command.commandCode).valueOptional) {
      run.console().WriteLine("Zus\x84tzliche Angabe erforderlich");
      command.commandCode = kCmdRefused;
    }
    return;
  }
  if (const uint8_t form = CommandRowOf(command.commandCode).argumentForm; form != 0) {
    command.commandCode = form;
  }
}

bool ValueAsNumber(Run& run, uint16_t& number) {
  if (ValueAsNumber(run.console(), run.command.value, number)) return true;
  run.command.commandCode = kCmdRefused;
  return false;
}

}  // namespace qx
