// The search steps FINDEN, UND, NICHT and ODER: the documents of the
// command's value, merged with the current selection, become the new
// selection, stored in the history file behind the one they refine.
#pragma once

#include <cstdint>

#include "history/history_file.h"
#include "search/index_file.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

inline constexpr const char* kStepFoundText = " Dokument(e) erf\x81llt(en) alle Bedingungen";
inline constexpr const char* kStepEmptyText =
    "Kein Dokument erf\x81llte alle Bedingungen. Befehl ignoriert";

// Writes the hit list and then the count of documents found, or that none
// was; a step that found documents is written with WriteStepList and made the
// current selection with PushStep, one that found none changes nothing. The
// current selection is streamed from the history file: a number in it that
// is no document (0, above 32767) or not above the one before is reported as
// corruption of the history file. A report stops every further read and
// write of the step, which still ends with its closing line.
void RunSearchStep(Storage& st, IndexFile& index, HistoryFile& history, uint8_t command,
                   const SearchValue& value);

}  // namespace qx
