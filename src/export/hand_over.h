// ver and v: one document handed over to the program the configuration
// names. Its text is written into the work file, the history's control
// record takes the hand-over with the resume position behind the document,
// and last the document is registered in the station's hand-over slot of the
// change register, so that it cannot be handed over a second time before its
// text has come back. A command code left at 5 or 6 ends the run; the run's
// close keeps the history.
#pragma once

#include <cstdint>
#include <string>

#include "documents/document_files.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

// ver (5) takes the document at the resume position, v (6) the numbered one.
// A document that is not found, or whose number (as its first record stores
// it) stands in any of the eight slots ("Dokument " and the number), refuses
// the command: commandCode := Refused and nothing is written.
void HandOver(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
              uint8_t& commandCode, const SearchValue& value, uint8_t stationNumber,
              const std::string& workFileName);

}  // namespace qx
