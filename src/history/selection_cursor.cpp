#include "history/selection_cursor.h"

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "storage/byte_order.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

// Reads the record into the cursor's buffer; ReadStepListRecord refuses a
// record outside the current selection.
bool ReadCursorRecord(Storage& st, HistoryFile& history, SelectionCursor& cursor, int32_t record,
                      bool needsNumber, StepListFrame& frame) {
  cursor.record = static_cast<uint16_t>(record);
  return ReadStepListRecord(st, history, GetCurrentStep(history.control), record,
                            cursor.buffer.data(), frame, needsNumber);
}

// Takes the document number at the cursor's entry offset, moving on to the
// next record of the step when the offset stands behind the last number of
// its record.
bool LoadEntry(Storage& st, HistoryFile& history, SelectionCursor& cursor) {
  StepListFrame frame;
  if (!DecodeStepListFrame(cursor.buffer.data(), frame)) {
    ReportCorruptFile(st, history.file.name);
    return false;
  }
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  // Positions are whole numbers inside the record; a saved one from the file
  // may be anything.
  if (cursor.entryOffset % 2 != 0 ||
      size_t{cursor.dataStart} + cursor.entryOffset > histfmt::kRecordSize) {
    ReportCorruptFile(st, history.file.name);
    return false;
  }
  if (frame.listLength > cursor.entryOffset) {
    cursor.document = GetBE16(&cursor.buffer[cursor.dataStart + cursor.entryOffset]);
    return true;
  }
  if (frame.continuation == 0) return false;  // the selection is exhausted
  // The next record's first number is taken as it stands, so that record must
  // hold one.
  if (!ReadCursorRecord(st, history, cursor, int32_t{cursor.record} + 1, /*needsNumber=*/true,
                        frame)) {
    return false;
  }
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  cursor.entryOffset = 0;
  cursor.document = GetBE16(&cursor.buffer[cursor.dataStart]);
  return true;
}

bool PlaceAt(Storage& st, HistoryFile& history, SelectionCursor& cursor, uint16_t record,
             uint16_t entryOffset) {
  StepListFrame frame;
  if (!ReadCursorRecord(st, history, cursor, record, /*needsNumber=*/false, frame)) return false;
  cursor.entryOffset = entryOffset;
  return LoadEntry(st, history, cursor);
}

}  // namespace

bool FirstInSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor) {
  return PlaceAt(st, history, cursor, GetCurrentFirst(history.control), 0);
}

bool NextInSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor) {
  cursor.entryOffset = OffsetBehind(cursor);
  return LoadEntry(st, history, cursor);
}

bool ResumeSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor,
                     uint8_t commandCode) {
  const ControlRecord& control = history.control;
  const bool placed =
      PlaceAt(st, history, cursor, GetResumeRecord(control), GetResumeOffset(control));
  if (!placed && !st.fatalFlag && commandCode == kCmdVer) {
    st.console->WriteLine("Keine Dokumente mehr. Das letzte wurde angezeigt");
  }
  return placed;
}

void ResetResume(ControlRecord& control) {
  SetHandedOverDocument(control, 0);
  SetResumeRecord(control, GetCurrentFirst(control));
  SetResumeOffset(control, 0);
}

}  // namespace qx
