// What the program knows of each command, one row per command code: its
// handler and the rules the command loop applies before the handler runs.
// Codes that share a handler name it in each of their rows.
#pragma once

#include <array>
#include <cstdint>

#include "run/run.h"
#include "storage/command_codes.h"

namespace qx {

using CommandHandler = void (*)(Run&);

struct CommandRow {
  uint8_t code = kCmdNone;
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

}  // namespace qx
