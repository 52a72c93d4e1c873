// Document deletion: löschen deletes every document of the selection, l (or
// löschen with a number) one numbered document. Nothing leaves the document
// files: the change register records each document as deleted.
#pragma once

#include <cstdint>

#include "documents/document_files.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/command_state.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

// Codes 9 (löschen) and 10 (l): asks for confirmation first, then deletes.
// After a reported failure the rest of the selection is left as it is.
void DeleteDocuments(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                     const SystemRecord& config, const CommandState& command);

// Records one deletion in the change register, reading its header afresh
// first, and writes "Dokument N gelöscht". False after a reported failure.
bool MarkDeleted(Storage& st, DocumentFiles& d, uint16_t document);

}  // namespace qx
