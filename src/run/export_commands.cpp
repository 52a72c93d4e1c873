// The handlers of ver and v (hand-over) and of ABSP and s (save file).
#include "export/hand_over.h"
#include "export/save_documents.h"
#include "run/command_handlers.h"

namespace qx {

void HandleHandOver(Run& run) {
  HandOver(run.storage, run.documents, run.history, run.cursor, run.command.commandCode,
           run.command.value, run.station.stationNumber, run.station.workFileName);
}

void HandleSave(Run& run) {
  SaveDocuments(run.storage, run.system, run.documents, run.history, run.cursor,
                run.command.commandCode, run.command.value, run.station.dataDrive,
                run.station.stationSuffix);
}

}  // namespace qx
