// The handlers of ver and v (hand-over) and of ABSP and s (save file).
#include "export/hand_over.h"
#include "export/save_documents.h"
#include "run/command_handlers.h"

namespace qx {

HandlerOutcome HandleHandOver(Run& run) {
  // A hand-over that went through ends the loop by its command code.
  return HandOver(run.storage, run.documents, run.history, run.cursor, run.command, run.station)
             ? HandlerOutcome::kDone
             : HandlerOutcome::kRefused;
}

HandlerOutcome HandleSave(Run& run) {
  SaveDocuments(run.storage, run.system, run.documents, run.history, run.cursor, run.command,
                run.station);
  return HandlerOutcome::kDone;
}

}  // namespace qx
