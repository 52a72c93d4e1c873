#include "history/history_display.h"
#include "history/step_back.h"
#include "run/command_handlers.h"

namespace qx {

void HandleStepBack(Run& run) { StepBack(run.storage, run.history, run.command.value); }

void HandleShowHistory(Run& run) { ShowHistory(run.storage, run.history, run.system); }

}  // namespace qx
