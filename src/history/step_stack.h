// The steps the control record keeps as a stack: a written step list
// becomes the current selection and the one it refines is pushed; ENTfernen
// goes back a number of steps, so that the selection of an earlier step is
// current again and the later steps are dropped. Only the control record in
// memory changes; the dropped steps' records stay in BOOL.QX0 until the next
// search step overwrites them.
#pragma once

#include <cstdint>

#include "history/control_record.h"
#include "history/history_file.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

// FINDEN empties the history; a refining step pushes the selection it refines.
// With 124 entries already the oldest one is dropped to make room, so that a
// long chain of steps goes on and keeps the 124 latest earlier steps.
void PushStep(ControlRecord& control, uint8_t command, uint16_t first, uint16_t records);

// ENT n; an empty value is 1, and every value from 240 on counts as 255. A
// value that is no number writes "Unbekannter Wert" and changes nothing; a
// step beyond the oldest kept one writes "Maximalzahl der Schritte ist " and
// the number of kept steps.
void StepBack(Storage& st, HistoryFile& history, const SearchValue& value);

// The state from the command of the current step's first record.
void RefreshState(Storage& st, HistoryFile& history);

}  // namespace qx
