#include "history/selection_cursor.h"

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "run/run.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

// Reads the record into the cursor's buffer. The numbers come from the file:
// ReadStepListRecord refuses a record 0 and one behind 32767.
bool ReadCursorRecord(Run& run, int32_t record, bool needsNumber, StepListFrame& frame) {
  SelectionCursor& cursor = run.cursor;
  cursor.record = static_cast<uint16_t>(record);
  return ReadStepListRecord(run, record, cursor.buffer.data(), frame, needsNumber);
}

void PlaceAt(Run& run, uint16_t record, uint16_t entryOffset, bool& ok) {
  StepListFrame frame;
  ok = ReadCursorRecord(run, record, /*needsNumber=*/false, frame);
  if (!ok) return;
  run.cursor.entryOffset = entryOffset;
  LoadEntry(run, ok);
}

}  // namespace

void LoadEntry(Run& run, bool& ok) {
  SelectionCursor& cursor = run.cursor;
  StepListFrame frame;
  ok = false;
  if (!DecodeStepListFrame(cursor.buffer.data(), frame)) {
    ReportCorruptHistory(run);
    return;
  }
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  // Positions are whole numbers inside the record; a saved one from the file
  // may be anything.
  if (cursor.entryOffset % 2 != 0 ||
      size_t{cursor.dataStart} + cursor.entryOffset > histfmt::kRecordSize) {
    ReportCorruptHistory(run);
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
  if (!ReadCursorRecord(run, int32_t{cursor.record} + 1, /*needsNumber=*/true, frame)) return;
  cursor.dataStart = frame.dataStart;
  cursor.continuation = frame.continuation;
  cursor.entryOffset = 0;
  cursor.document = GetBE16(&cursor.buffer[cursor.dataStart]);
  ok = true;
}

void OpenSelection(Run& run, bool& ok) { PlaceAt(run, GetCurrentFirst(run), 0, ok); }

void ResumeSelection(Run& run, bool& ok) {
  PlaceAt(run, GetResumeRecord(run), GetResumeOffset(run), ok);
  if (!ok && !run.fatal() && run.command.commandCode == kCmdVer) {
    run.console().WriteLine("Keine Dokumente mehr. Das letzte wurde angezeigt");
  }
}

void ResetResume(Run& run) {
  SetHandedOverDocument(run, 0);
  SetResumeRecord(run, GetCurrentFirst(run));
  SetResumeOffset(run, 0);
}

}  // namespace qx
