// Storing the text that comes back from a hand-over: at the start of the run
// after it, the work file is appended to TERM.QX0 as the replacement text of
// the document in the station's hand-over slot, its last record is copied to
// DUMMY1.QX0, the change register points the document's entry at the new
// text and the slot is freed.
#pragma once

#include <cstdint>
#include <string>

#include "documents/document_files.h"
#include "storage/storage.h"

namespace qx {

// Nothing is stored when the work file is missing (the slot stays occupied)
// or when the station's slot holds no document (the text was stored by a run
// that ended before it could close, or the run handing it over ended before
// it took the slot). The work file's text is its bytes up to
// its first 0x1A or its end; a failed read is reported, never taken for the
// end. The slot is freed only after the entry names the new text; once the
// change register is written the work file is removed, so that no later
// start stores it a second time. Failures are reported (fatal).
void StoreReturnedText(Storage& st, DocumentFiles& d, uint8_t stationNumber,
                       const std::string& workFileName);

}  // namespace qx
