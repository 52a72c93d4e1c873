// Checked access to the step-list records of BOOL.QX0 (records 1 onward). A
// record whose key or list does not fit its 512 bytes, or a record number that
// lies outside its step or the file, is reported like a failed read of the
// file.
#pragma once

#include <cstdint>

#include "history/control_record.h"
#include "history/history_file.h"
#include "storage/storage.h"

namespace qx {

// The frame of the single entry of a step-list record.
struct StepListFrame {
  uint16_t dataStart = 0;  // 20 + key length
  uint16_t continuation = 0;
  uint16_t listLength = 0;  // bytes of document numbers, 2 per number
};

// False when the key length is above 20 (frame left as it was) or the list
// length is odd or reaches past the end of the record (frame filled all the
// same, so that a report can name what it holds).
[[nodiscard]] bool DecodeStepListFrame(const uint8_t* record, StepListFrame& frame);

// Whether record n is one of the step's records.
inline bool InStep(StepRef step, int32_t n) {
  return n >= step.first && n < int32_t{step.first} + step.records;
}

// Reads record n of the step into buffer and decodes its frame; a record
// outside the step (or record 0, the control record) is corrupt. With
// needsNumber the record must hold at least one number. False after a report.
[[nodiscard]] bool ReadStepListRecord(Storage& st, HistoryFile& history, StepRef step, int32_t n,
                                      uint8_t* buffer, StepListFrame& frame, bool needsNumber);

}  // namespace qx
