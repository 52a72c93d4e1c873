#include "history/step_list_writer.h"

#include <algorithm>
#include <array>

#include "history/control_record.h"
#include "storage/byte_order.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace hf = histfmt;

// The records a step list is written in at most at once (8 KiB).
constexpr size_t kRunRecords = 16;

struct ListWriter {
  ListWriter(Storage& s, HistoryFile& h, size_t runLength)
      : st(s), history(h), runRecords(runLength) {}

  Storage& st;
  HistoryFile& history;
  std::array<uint8_t, hf::kRecordSize> buffer{};
  size_t afterKey = 0;   // 13 + L
  size_t dataStart = 0;  // 20 + L
  size_t position = 0;
  StepListWritten written;
  // Completed records not yet written, in order behind those written: they
  // go out together when runRecords of them are there, and at the end.
  const size_t runRecords;
  std::array<uint8_t, kRunRecords * hf::kRecordSize> run{};
  size_t pending = 0;

  int32_t NextRecord() const {
    return int32_t{written.first} + written.records + static_cast<int32_t>(pending);
  }

  // Writes the pending records. A failed write is reported for the record
  // it met, and the count goes back to what that record held, as if the
  // records had been written one at a time. False after the report.
  bool WritePending() {
    if (pending == 0) return true;
    const int32_t first = int32_t{written.first} + written.records;
    size_t whole = 0;
    WriteRecordRun(st, history.file, first, run.data(), pending, whole);
    written.records = static_cast<uint16_t>(written.records + whole);
    if (whole < pending) {
      written.count = GetLE16(&run[whole * hf::kRecordSize + hf::kCumulativeCount]);
    }
    pending = 0;
    return CheckIo(st, history.file.name);
  }

  // Completes the record in the buffer and puts it behind those completed
  // so far. The frame, key and old numbers stay for the next record.
  void Flush(uint16_t continuation) {
    const size_t listLength = position - dataStart;
    PutBE16(&buffer[afterKey + hf::kDocumentCountAfterKey], written.count);
    PutBE16(&buffer[afterKey + hf::kContinuationAfterKey], continuation);
    PutBE16(&buffer[afterKey + hf::kListLengthAfterKey], static_cast<uint16_t>(listLength));
    const int32_t record = NextRecord();
    PutLE16(&buffer[hf::kOwnRecord], static_cast<uint16_t>(record));
    PutLE16(&buffer[hf::kCumulativeCount], written.count);
    position = dataStart;
    if (record > kMaxRecordNumber) {
      if (!WritePending()) return;
      st.ioStatus = kStatusPastEnd;  // the file holds no record behind 32767
      CheckIo(st, history.file.name);
      return;
    }
    std::copy(buffer.begin(), buffer.end(), run.begin() + pending * hf::kRecordSize);
    ++pending;
    if (pending == runRecords) WritePending();
  }
};

// The list, written runRecords records at a time (1: each before the next
// number is asked for).
StepListWritten WriteStepListInRuns(Storage& st, HistoryFile& history, uint8_t command,
                                    const SearchValue& value, const DocumentBatchSource& source,
                                    size_t runRecords) {
  ListWriter w(st, history, runRecords);
  const StepRef current = GetCurrentStep(history.control);
  const int32_t first = command == kCmdFinden ? 1 : int32_t{current.first} + current.records;
  w.written.first = static_cast<uint16_t>(std::min(first, kMaxRecordNumber + 1));

  const size_t keyLength = std::min<size_t>(value.length, hf::kMaxKeyLength);
  w.buffer[hf::kCommand] = command;
  w.buffer[hf::kKeyLength] = static_cast<uint8_t>(keyLength);
  std::copy_n(value.text.begin(), keyLength, w.buffer.begin() + hf::kKey);
  w.afterKey = hf::kKey + keyLength;
  w.buffer[w.afterKey + hf::kEntryKindAfterKey] = 0;
  w.dataStart = hf::EntryDataStart(keyLength);
  w.position = w.dataStart;

  // The numbers come in batches; the loop takes them one at a time.
  std::array<uint16_t, 256> batch{};
  size_t batchCount = 0;
  size_t taken = 0;
  const auto next = [&](uint16_t& document) {
    if (taken == batchCount) {
      batchCount = source(batch.data(), batch.size());
      taken = 0;
      if (batchCount == 0) return false;
    }
    document = batch[taken++];
    return true;
  };
  uint16_t document = 0;
  while (!st.fatalFlag && next(document)) {
    if (w.position + 2 > hf::kRecordSize) {
      w.Flush(hf::kContinues);
      if (st.fatalFlag) break;
    }
    PutBE16(&w.buffer[w.position], document);
    ++w.written.count;
    w.position += 2;
  }
  if (w.position > w.dataStart) w.Flush(0);
  if (!st.fatalFlag) w.WritePending();
  return w.written;
}

}  // namespace

StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentSource& next) {
  // One number per batch: the source is asked exactly as often as before.
  // Each record is written before the next number is asked for.
  return WriteStepListInRuns(st, history, command, value,
                             DocumentBatchSource([&next](uint16_t* documents, size_t) -> size_t {
                               return next(documents[0]) ? 1 : 0;
                             }),
                             1);
}

StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentBatchSource& source) {
  return WriteStepListInRuns(st, history, command, value, source, kRunRecords);
}

}  // namespace qx
