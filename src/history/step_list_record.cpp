/*
 * Reads one step-list record and checks it before a caller uses its offsets: first the record
 * number, then the read, then the frame.
 */
#include "history/step_list_record.h"

#include "storage/byte_order.h"
#include "storage/file_checks.h"

namespace qx {

namespace hf = histfmt;

bool DecodeStepListFrame(const uint8_t* record, StepListFrame& frame) {
  const size_t keyLength = record[hf::kKeyLength];
  if (keyLength > hf::kMaxKeyLength) return false;
  const size_t afterKey = hf::kKey + keyLength;
  frame.dataStart = static_cast<uint16_t>(hf::EntryDataStart(keyLength));
  frame.continuation = GetBE16(record + afterKey + hf::kContinuationAfterKey);
  frame.listLength = GetBE16(record + afterKey + hf::kListLengthAfterKey);
  // Numbers are two bytes each, so an odd length would end in half a number.
  if (frame.listLength % 2 != 0) return false;
  // A 20-byte key puts the data at 40 and leaves 472 bytes, or 236 numbers.
  return frame.listLength <= hf::kRecordSize - frame.dataStart;
}

bool ReadStepListRecord(Storage& st, HistoryFile& history, StepRef step, int32_t n, uint8_t* buffer,
                        StepListFrame& frame, bool needsNumber) {
  const std::string& name = history.file.name;
  // An empty step at record 0 gives a last record of -1, refused here before any read.
  if (n < 1 || n > kMaxRecordNumber || !InStep(step, n)) {
    ReportCorruptFile(st, name);
    return false;
  }
  ReadRecord(st, history.file, n, buffer);
  if (!CheckIo(st, name)) return false;
  if (!DecodeStepListFrame(buffer, frame) || (needsNumber && frame.listLength == 0)) {
    ReportCorruptFile(st, name);
    return false;
  }
  return true;
}

}  // namespace qx
