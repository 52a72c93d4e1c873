// The cursor over the documents of the current selection. Every record it
// reads must be one of the current selection's records: a continuation mark
// or a saved resume position that leads elsewhere is reported as corruption
// of the history file, never followed into another step's documents.
#pragma once

#include <array>
#include <cstdint>

#include "history/history_file.h"
#include "history/history_format.h"
#include "storage/storage.h"

namespace qx {

struct SelectionCursor {
  uint16_t record = 0;       // step-list record now in the buffer
  uint16_t entryOffset = 0;  // byte offset of the current entry in the entry data
  uint16_t document = 0;     // document number of the current entry
  uint16_t dataStart = 0;    // offset of the entry data: 20 + key length
  uint16_t continuation = 0;
  std::array<uint8_t, histfmt::kRecordSize> buffer{};
};

// Each of these leaves ok false at the end of the selection, and after a
// reported failure of the history file (fatal).

// The cursor on the first document of the current selection.
void OpenSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor, bool& ok);
// The cursor on the saved resume position; for "ver" without a number
// (commandCode 5) the end of the selection is told to the user.
void ResumeSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor,
                     uint8_t commandCode, bool& ok);
// Takes the document number at the cursor, moving on to the next record of
// the step when the cursor stands behind the last number of its record.
// Callers step on by adding 2 to entryOffset.
void LoadEntry(Storage& st, HistoryFile& history, SelectionCursor& cursor, bool& ok);
// The resume position back at the start of the current selection.
void ResetResume(ControlRecord& control);

}  // namespace qx
