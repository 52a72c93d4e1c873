// Checked access to the step-list records of BOOL.QX0 (records 1 onward). A
// record whose key or list does not fit its 512 bytes, or a record number that
// the file cannot hold, is reported like a failed read of the file.
#pragma once

#include <cstdint>

#include "run/run.h"
#include "storage/file_checks.h"

namespace qx {

// Record numbers are 16-bit signed: no step-list record lies behind this one.
inline constexpr int32_t kLastHistoryRecord = 32767;

// The frame of the single entry of a step-list record.
struct StepListFrame {
  uint16_t dataStart = 0;  // 20 + key length
  uint16_t continuation = 0;
  uint16_t listLength = 0;  // bytes of document numbers, 2 per number
};

// False when the key length is above 20 or the list length is odd or reaches
// past the end of the record.
bool DecodeStepListFrame(const uint8_t* record, StepListFrame& frame);

// Reports the history file as corrupt: the uniform read-failure report with
// kStatusCorrupt, fatal.
void ReportCorruptHistory(Run& run);

// Reads step-list record n into buffer and decodes its frame. With
// needsNumber the record must hold at least one number. False after a report.
bool ReadStepListRecord(Run& run, int32_t n, uint8_t* buffer, StepListFrame& frame,
                        bool needsNumber);

}  // namespace qx
