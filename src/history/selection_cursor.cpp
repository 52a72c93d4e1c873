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

void PlaceAt(Storage& st, HistoryFile& history, SelectionCursor& cursor, uint16_t record,
             uint16_t entryOffset, bool& ok) {
  StepListFrame frame;
  ok = ReadCursorRecord(st, history, cursor, record, /*needsNumber=*/false, frame);
  if (!ok) return;
  cursor.entryOffset = entryOffset;
  LoadEntry(st, history, cursor, ok);
}

}  // namespace

void LoadEntry(Storage& st, HistoryFile& history, SelectionCursor& cursor, bool& ok) {
  StepListFrame frame;
  ok = false;
  if (!DecodeStepListFrame(cursor.buffer.data(), frame)) {
    ReportCorruptFile(st, history.file.name);
    return;
  }
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  // Positions are whole numbers inside the record; a saved one from the file
  // may be anything.
  if (cursor.entryOffset % 2 != 0 ||
      size_t{cursor.dataStart} + cursor.entryOffset > histfmt::kRecordSize) {
    ReportCorruptFile(st, history.file.name);
    return;
  }
  if (frame.listLength > cursor.entryOffset) {
    cursor.document = GetBE16(&cursor.buffer[cursor.dataStart + cursor.entryOffset]);
    ok = true;
    return;
  }
  if (frame.continuation == 0) return;  // the selection is exhausted
  // The next record's first number is taken as it stands, so that record must
  // hold one.
  if (!ReadCursorRecord(st, history, cursor, int32_t{cursor.record} + 1, /*needsNumber=*/true,
                        frame)) {
    return;
  }
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  cursor.entryOffset = 0;
  cursor.document = GetBE16(&cursor.buffer[cursor.dataStart]);
  ok = true;
}

void OpenSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor, bool& ok) {
  PlaceAt(st, history, cursor, GetCurrentFirst(history.control), 0, ok);
}

void ResumeSelection(Storage& st, HistoryFile& history, SelectionCursor& cursor,
                     uint8_t commandCode, bool& ok) {
  const ControlRecord& control = history.control;
  PlaceAt(st, history, cursor, GetResumeRecord(control), GetResumeOffset(control), ok);
  if (!ok && !st.fatalFlag && commandCode == kCmdVer) {
    st.console->WriteLine("Keine Dokumente mehr. Das letzte wurde angezeigt");
  }
}

void ResetResume(ControlRecord& control) {
  SetHandedOverDocument(control, 0);
  SetResumeRecord(control, GetCurrentFirst(control));
  SetResumeOffset(control, 0);
}

}  // namespace qx
