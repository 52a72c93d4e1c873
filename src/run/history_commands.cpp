/*
 * Hands the history to the functions that step back in it or list it; neither handler ever refuses
 * its command.
 */
#include "history/history_display.h"
#include "history/step_stack.h"
#include "run/command_handlers.h"

namespace qx {

HandlerOutcome HandleStepBack(Run& run) {
  StepBack(run.storage, run.history, run.command.value);
  return HandlerOutcome::kDone;
}

HandlerOutcome HandleShowHistory(Run& run) {
  ShowHistory(run.storage, run.history, run.system);
  return HandlerOutcome::kDone;
}

}  // namespace qx
