// Document display: ZEIGEN shows documents in full, TITEL their titles with
// as many text lines as its value says, z (ZEIGEN with a number) one numbered
// document. Each document is a rule of "=" (not the command's first), a line
// of a blank, its number in 5 columns, two blanks and the title, a rule of
// "-" under the title (not for titles only) and its text lines.
#pragma once

#include <cstdint>

#include "documents/display_characters.h"
#include "documents/document_files.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/command_state.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

// Codes 7 (z), 8 (ZEIGEN) and 13 (TITEL). ZEIGEN starts at the resume
// position of the selection and goes on to its end; TITEL walks the whole
// selection. False when the command is refused: a TITEL value that is no
// number.
[[nodiscard]] bool ShowDocuments(Storage& st, DocumentFiles& d, HistoryFile& history,
                                 SelectionCursor& cursor, const SystemRecord& config,
                                 const CommandState& command);

// Shows one document: for titles only, the cursor's document read straight
// from DOC.QX0; otherwise the one FetchDocument chooses (first), or the
// cursor's document through the change register (every later one). Whether
// the walk goes on: false when there was no document to show, after a yes to
// the paging question and after a reported failure.
[[nodiscard]] bool ShowDocument(Storage& st, DocumentFiles& d, HistoryFile& history,
                                SelectionCursor& cursor, const SystemRecord& config,
                                const CommandState& command, DisplayState& s, bool first);

}  // namespace qx
