// ABSP and s: the documents of the current selection, or one numbered
// document, saved into a save file after the save dialogue.
#pragma once

#include "documents/document_files.h"
#include "documents/text_chain.h"
#include "export/save_writer.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/command_state.h"
#include "storage/station.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

// The document whose first record is in the chain, as one item: its text
// record by record up to each record's first 0x1A, without its title line
// (skipTitles: behind the first line feed of the first record; nothing of
// that record when it holds none) or only up to the title's CR (onlyTitles),
// and on a fresh line behind it.
void WriteDocumentText(Storage& st, DocumentFiles& d, TextChain& chain, SaveWriter& w);

// ABSP (11) saves the selection in its order, s (12) the document its value
// numbers; s for a number that names no document ends before the dialogue.
// Documents of the selection that are not found are left out. The save file
// lies on the station's data drive and carries its suffix.
void SaveDocuments(Storage& st, const SystemRecord& config, DocumentFiles& d, HistoryFile& history,
                   SelectionCursor& cursor, const CommandState& command, const Station& station);

}  // namespace qx
