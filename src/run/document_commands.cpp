#include "documents/document_deletion.h"
#include "documents/document_display.h"
#include "run/command_handlers.h"

namespace qx {

void HandleShowDocuments(Run& run) {
  ShowDocuments(run.storage, run.documents, run.history, run.cursor, run.system,
                run.command.commandCode, run.command.value);
}

void HandleDeleteDocuments(Run& run) {
  DeleteDocuments(run.storage, run.documents, run.history, run.cursor, run.system,
                  run.command.commandCode, run.command.value);
}

}  // namespace qx
