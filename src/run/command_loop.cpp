#include "run/command_loop.h"

#include "history/control_record.h"
#include "history/selection_cursor.h"
#include "run/command_reader.h"
#include "run/command_table.h"
#include "run/command_value.h"

namespace qx {
namespace {

bool EndsLoop(uint8_t code) { return IsHandOver(code) || code == kCmdBeenden; }

}  // namespace

void RunCommandLoop(Run& run) {
  while (!run.fatal() && !EndsLoop(run.command.commandCode)) {
    if (run.indexReworkNeeded) {
      run.console().WriteLine("Die einzigen m\x94glichen Kommandos sind HILFE und BEENDEN");
      run.console().WriteLine("");
    }
    // What another station may have changed since the last command is read
    // afresh.
    run.storage.fs->ForgetReadAhead();
    ReadCommand(run);
    PrepareCommand(run);
    const CommandHandler handler = CommandRowOf(run.command.commandCode).handler;
    // A refused command ends nothing; after a reported failure the fatal flag
    // ends the loop and the command's code stays for the close of the run.
    if (handler && handler(run) == HandlerOutcome::kRefused && !run.fatal()) {
      run.command.commandCode = kCmdRefused;
    }
  }
}

void PrepareCommand(Run& run) {
  CommandState& command = run.command;
  if (run.indexReworkNeeded) {
    if (!CommandRowOf(command.commandCode).duringIndexRework) {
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
  const CommandRow& row = CommandRowOf(command.commandCode);
  if (!row.needsSelection) return;
  ControlRecord& control = run.history.control;
  const uint8_t state = GetState(control);
  if (!HasSelection(state)) {
    run.console().WriteLine("Der Befehl FINDEN muss zuerst ausgef\x81hrt werden");
    command.commandCode = kCmdRefused;
    return;
  }
  // A selection made in this run is walked from its start; after "ver"
  // without a number (state 5) the walk goes on behind the document handed
  // over last.
  if (row.resetsResume && IsSelectionOfThisRun(state)) ResetResume(control);
}

}  // namespace qx
