#include "history/step_list_reader.h"

#include "storage/byte_order.h"

namespace qx {

bool StepListReader::Load(Run& run, int32_t record) {
  atEnd = true;
  if (!ReadStepListRecord(run, record, buffer.data(), frame, /*needsNumber=*/true)) {
    return false;
  }
  nextRecord = record + 1;
  position = frame.dataStart;
  document = GetBE16(&buffer[position]);
  atEnd = false;
  return true;
}

bool StepListReader::Start(Run& run, uint16_t first) { return Load(run, first); }

bool StepListReader::Next(Run& run) {
  if (atEnd) return false;
  position += 2;
  if (position >= size_t{frame.dataStart} + frame.listLength) {
    if (frame.continuation == 0) {
      atEnd = true;
      return false;
    }
    return Load(run, nextRecord);
  }
  document = GetBE16(&buffer[position]);
  return true;
}

}  // namespace qx
