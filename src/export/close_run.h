// Closing the run: the history file is kept after an accepted hand-over (and
// while a returned text waits to be stored) and deleted otherwise, the two header records go back
// to their files, and the data files are closed. A file that start-up never opened is neither
// written, closed nor deleted, and a header that was never read is not
// written back.
#pragma once

#include <cstdint>

#include "documents/document_files.h"
#include "history/history_file.h"
#include "search/index_file.h"
#include "storage/storage.h"

namespace qx {

// Every step runs, also after an earlier one has reported a failure.
void CloseRun(Storage& st, HistoryFile& history, uint8_t lastCommand, DocumentFiles& documents,
              IndexFile& index);

}  // namespace qx
