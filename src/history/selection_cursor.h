// The cursor over the documents of the current selection. Every record it
// reads must be one of the current selection's records: a continuation mark
// or a saved resume position that leads elsewhere is reported as corruption
// of the history file, never followed into another step's documents.
//
//   for (bool more = FirstInSelection(st, history, cursor); more;
//        more = NextInSelection(st, history, cursor)) ... cursor.document ...
//
// It is a type of its own beside StepListReader because its position (record
// and entry offset) is what the control record stores as the resume position.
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

// The offset of the entry behind the cursor's in the entry data: where the
// walk goes on, also in the run after a hand-over.
inline uint16_t OffsetBehind(const SelectionCursor& cursor) {
  return static_cast<uint16_t>(cursor.entryOffset + 2);
}

// Each of these puts the cursor on a document and returns true, or returns
// false at the end of the selection and after a reported failure of the
// history file (fatal).

// The first document of the current selection.
[[nodiscard]] bool FirstInSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor);
// The document behind the cursor's, in the next record of the step when the
// cursor stands on the last number of its record.
[[nodiscard]] bool NextInSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor);
// The document at the saved resume position; for "ver" without a number
// (commandCode 5) the end of the selection is told to the user.
[[nodiscard]] bool ResumeSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor,
                                   uint8_t commandCode);
// The resume position back at the start of the current selection.
void ResetResume(ControlRecord& control);

}  // namespace qx
