/*
 * Takes one run from start-up to exit; the command code the loop leaves behind decides what the
 * batch file starts next.
 */
#include "run/program_frame.h"

#include "export/close_run.h"
#include "run/command_loop.h"
#include "run/exit_batch.h"
#include "run/start_run.h"
#include "storage/system_record.h"

namespace qx {

int RunProgram(Run& run) {
  StartRun(run);
  RunCommandLoop(run);
  const uint8_t code = run.command.commandCode;
  CloseRun(run.storage, run.history, code, run.documents, run.index);
  uint8_t exitCode = kExitToMenu;
  // A fatal error, even one raised while closing, overrides an accepted hand-over.
  if (!run.fatal() && IsHandOver(code)) {
    exitCode = kExitToHandOver;
    SendTerminalText(run.storage, run.system.handOverText);
  }
  WriteExitBatch(run, exitCode);
  return run.fatal() ? 1 : 0;
}

}  // namespace qx
