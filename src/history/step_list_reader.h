// A sequential reader over a stored step list: the numbers of its records in
// order, one 512-byte record at a time. A continuation mark that leads out of
// the step's records is reported as corruption of the history file.
#pragma once

#include <array>
#include <cstdint>

#include "history/history_format.h"
#include "history/step_list_record.h"

namespace qx {

struct StepListReader {
  std::array<uint8_t, histfmt::kRecordSize> buffer{};
  StepListFrame frame;
  StepRef step;
  int32_t nextRecord = 0;  // the record a continuation reads
  size_t position = 0;     // offset of the current number in the buffer
  uint16_t document = 0;   // the current number
  bool atEnd = true;

  // Reads the list's first record and yields its first number. False at the
  // end, and after a reported failure (fatal).
  [[nodiscard]] bool Start(Storage& st, HistoryFile& history, StepRef list);
  // Yields the following number; false at the end of the list or after a
  // reported failure.
  [[nodiscard]] bool Next(Storage& st, HistoryFile& history);
  // The numbers of the current record from the current one on: how many,
  // and the big-endian words themselves.
  size_t RecordRest() const { return (size_t{frame.dataStart} + frame.listLength - position) / 2; }
  const uint8_t* RecordWords() const { return buffer.data() + position; }
  // Past the rest of the current record to the first number of the next
  // one, read as Next reads it; false at the end or after a report.
  [[nodiscard]] bool NextRecord(Storage& st, HistoryFile& history);
  bool AtEnd() const { return atEnd; }

 private:
  bool Load(Storage& st, HistoryFile& history, int32_t record);
};

}  // namespace qx
