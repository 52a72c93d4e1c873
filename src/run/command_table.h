// What the program knows of each command, one row per command code: its
// keyword, its handler and the rules the command loop applies before the
// handler runs. Codes that share a handler name it in each of their rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run/run.h"
#include "storage/command_codes.h"

namespace qx {

// What a handler tells the loop: the command was carried out, or it was
// refused, so that it ends nothing (a refused hand-over leaves the run going).
// A reported failure is told by the fatal flag alone.
enum class HandlerOutcome : uint8_t { kDone, kRefused };

using CommandHandler = HandlerOutcome (*)(Run&);

struct CommandRow {
  uint8_t code = kCmdNone;
  // What the user types, or any beginning of it; codes 1 to 20 have one.
  std::string_view keyword;
  // Nothing runs for a row without one: BEENDEN ends the loop, a refused
  // command has already said why, and a command this program does not
  // carry out yet prompts again.
  CommandHandler handler = nullptr;
  bool valueOptional = false;       // a line that yields no value still runs
  bool needsSelection = false;      // refused before the first search step
  bool resetsResume = false;        // starts its walk at the start of the selection
  bool duringIndexRework = false;   // runs while the index must be reworked
  uint8_t argumentForm = kCmdNone;  // the code the command takes with a value
};

// The row of a code; codes outside the table get an empty row.
const CommandRow& CommandRowOf(uint8_t code);

// The first word of text against the keywords of the table: the code of the
// only keyword it begins, kSeveralKeywords when it begins more than one (an
// empty word begins all), kNoKeyword when none.
int MatchCommandKeyword(std::string_view text);

}  // namespace qx
