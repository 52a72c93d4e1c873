// Fetching a document: the first TextRecord of its current text, read from
// TERM.QX0 when the change register names a replacement text for it and from
// DOC.QX0 otherwise. Display, deletion, saving and hand-over all start a
// document here and follow its chain with NextTextRecord (text_chain.h).
#pragma once

#include <cstdint>

#include "documents/document_files.h"
#include "documents/text_chain.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/command_state.h"
#include "storage/storage.h"

namespace qx {

// Chooses the document by the command code and fetches it into the chain:
//   5 ver, 8 ZEIGEN (without a number): the resume position of the selection;
//   6 v, 7 z, 10 l, 12 s (with a number): the command's value, which must be a
//     number from 5 to highestDocument; a value that is no number writes
//     "Unbekannter Wert" first;
//   every other code: the cursor's document as the caller placed it.
// Afterwards the cursor's document is the document fetched. Returns ok: false
// when there is no such document, its first record is not the first of a text
// (chunk 1) or a failure was reported; "Dokument nicht gefunden" is then
// written.
[[nodiscard]] bool FetchDocument(Storage& st, DocumentFiles& d, HistoryFile& history,
                                 SelectionCursor& cursor, const CommandState& command,
                                 TextChain& chain);

// The same for a document already chosen (the cursor's, for every code but
// those above).
[[nodiscard]] bool FetchDocumentText(Storage& st, DocumentFiles& d, uint16_t document,
                                     TextChain& chain);

}  // namespace qx
