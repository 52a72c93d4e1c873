/*
 * Walks a step list number by number, loading a further record only when the current one is used
 * up and its continuation mark is not zero. Start must come first, as it sets the step that bounds
 * every later load.
 */
#include "history/step_list_reader.h"

#include "storage/byte_order.h"

namespace qx {

bool StepListReader::Load(Storage& st, HistoryFile& history, int32_t record) {
  // Set before the read, so that a failed load leaves the reader ended.
  atEnd = true;
  if (!ReadStepListRecord(st, history, step, record, buffer.data(), frame,
                          /*needsNumber=*/true)) {
    return false;
  }
  nextRecord = record + 1;
  position = frame.dataStart;
  document = GetBE16(&buffer[position]);
  atEnd = false;
  return true;
}

bool StepListReader::Start(Storage& st, HistoryFile& history, StepRef list) {
  step = list;
  return Load(st, history, list.first);
}

bool StepListReader::Next(Storage& st, HistoryFile& history) {
  if (atEnd) return false;
  position += 2;
  // With data at 25 and length 4, positions 25 and 27 hold numbers and 29 ends the record.
  if (position >= size_t{frame.dataStart} + frame.listLength) {
    if (frame.continuation == 0) {
      atEnd = true;
      return false;
    }
    return Load(st, history, nextRecord);
  }
  document = GetBE16(&buffer[position]);
  return true;
}

bool StepListReader::NextRecord(Storage& st, HistoryFile& history) {
  if (atEnd) return false;
  if (frame.continuation == 0) {
    atEnd = true;
    return false;
  }
  return Load(st, history, nextRecord);
}

}  // namespace qx
