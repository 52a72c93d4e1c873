// ENTfernen: going back a number of steps in the search history, so that the
// selection of an earlier step is current again and the later steps are
// dropped. Only the control record in memory changes; the dropped steps'
// records stay in BOOL.QX0 until the next search step overwrites them.
#pragma once

#include "history/history_file.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

// ENT n; an empty value is 1, and every value from 240 on counts as 255. A
// value that is no number writes "Unbekannter Wert" and changes nothing; a
// step beyond the oldest kept one writes "Maximalzahl der Schritte ist " and
// the number of kept steps.
void StepBack(Storage& st, HistoryFile& history, const SearchValue& value);

// The state from the command of the current step's first record.
void RefreshState(Storage& st, HistoryFile& history);

}  // namespace qx
