#include "run/command_loop.h"

#include "history/control_record.h"
#include "history/selection_cursor.h"
#include "run/command_reader.h"
#include "run/command_value.h"
#include "run/dispatch_table.h"

namespace qx {
namespace {

bool EndsLoop(uint8_t code) { return code == kCmdVer || code == kCmdV || code == kCmdBeenden; }

bool NeedsSelection(uint8_t code) {
  switch (code) {
    case kCmdUnd:
    case kCmdNicht:
    case kCmdOder:
    case kCmdVer:
    case kCmdZeigen:
    case kCmdLoeschen:
    case kCmdAbsp:
    case kCmdTitel:
    case kCmdEnt:
    case kCmdGesch:
      return true;
    default:
      return false;
  }
}

// The commands that walk the selection from its resume position.
bool WalksSelection(uint8_t code) {
  return code == kCmdVer || code == kCmdZeigen || code == kCmdLoeschen || code == kCmdAbsp ||
         code == kCmdTitel;
}

}  // namespace

void RunCommandLoop(Run& run) {
  while (!run.fatal() && !EndsLoop(run.command.commandCode)) {
    if (run.indexReworkNeeded) {
      run.console().WriteLine("Die einzigen m\x94glichen Kommandos sind HILFE und BEENDEN");
      run.console().WriteLine("");
    }
    ReadCommand(run);
    PrepareCommand(run);
    const uint8_t code = run.command.commandCode;
    const CommandHandler handler = code < kCommandCodeCount ? DispatchTable()[code] : nullptr;
    if (handler != nullptr) handler(run);
  }
}

void PrepareCommand(Run& run) {
  CommandState& command = run.command;
  if (run.indexReworkNeeded) {
    if (command.commandCode != kCmdHilfe && command.commandCode != kCmdBeenden) {
      run.console().WriteLine(
          "Der Suchindex muss zuerst \x81"
          "berarbeitet werden ");
      command.commandCode = kCmdRefused;
    }
    return;
  }
  ExtractValue(run);
  RequireSelection(run);
}

void RequireSelection(Run& run) {
  CommandState& command = run.command;
  if (!NeedsSelection(command.commandCode)) return;
  const uint8_t state = GetState(run);
  if (!HasSelection(state)) {
    run.console().WriteLine("Der Befehl FINDEN muss zuerst ausgef\x81hrt werden");
    command.commandCode = kCmdRefused;
    return;
  }
  // With state 5 the run continues behind the document handed over last.
  if (WalksSelection(command.commandCode) && state < kCmdVer) ResetResume(run);
}

}  // namespace qx
