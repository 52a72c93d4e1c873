/*
 * Passes the run's parts on to the document functions. A false return from the display becomes
 * kRefused, while a deletion counts as done whatever came of it.
 */
#include "documents/document_deletion.h"
#include "documents/document_display.h"
#include "run/command_handlers.h"

namespace qx {

HandlerOutcome HandleShowDocuments(Run& run) {
  return ShowDocuments(run.storage, run.documents, run.history, run.cursor, run.system, run.command)
             ? HandlerOutcome::kDone
             : HandlerOutcome::kRefused;
}

HandlerOutcome HandleDeleteDocuments(Run& run) {
  DeleteDocuments(run.storage, run.documents, run.history, run.cursor, run.system, run.command);
  return HandlerOutcome::kDone;
}

}  // namespace qx
