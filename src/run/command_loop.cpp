#include "run/command_loop.h"

#include "history/control_record.h"
#include "history/selection_cursor.h"
#include "run/command_reader.h"
#include "run/command_rules.h"
#include "run/command_value.h"
#include "run/dispatch_table.h"

namespace qx {
namespace {

bool EndsLoop(uint8_t code) { return code == kCmdVer || code == kCmdV || code == kCmdBeenden; }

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
  if (!RuleOf(command.commandCode).needsSelection) return;
  const uint8_t state = GetState(run);
  if (!HasSelection(state)) {
    run.console().WriteLine("Der Befehl FINDEN muss zuerst ausgef\x81hrt werden");
    command.commandCode = kCmdRefused;
    return;
  }
  // With state 5 the run continues behind the document handed over last.
  if (RuleOf(command.commandCode).resetsResume && state < kCmdVer) ResetResume(run);
}

}  // namespace qx
