// ver and v: one document handed over to the program the configuration
// names. Its text is written into the work file, the history's control
// record takes the hand-over with the resume position behind the document,
// and last the document is registered in the station's hand-over slot of the
// change register, so that it cannot be handed over a second time before its
// text has come back. A hand-over that went through ends the run; the run's
// close keeps the history.
#pragma once

#include "documents/document_files.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/command_state.h"
#include "storage/station.h"
#include "storage/storage.h"

namespace qx {

// ver (5) takes the document at the resume position, v (6) the numbered one.
// Whether the document was handed over. A document that is not found, or
// whose number (as its first record stores it) stands in any of the eight
// slots ("Dokument " and the number), refuses the command and nothing is
// written; false also after a reported failure (fatal).
[[nodiscard]] bool HandOver(Storage& st, DocumentFiles& d, HistoryFile& history,
                            SelectionCursor& cursor, const CommandState& command,
                            const Station& station);

}  // namespace qx
