#include "history/step_list_writer.h"

#include <algorithm>
#include <array>

#include "history/control_record.h"
#include "storage/byte_order.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace hf = histfmt;

struct ListWriter {
  ListWriter(Storage& s, HistoryFile& h) : st(s), history(h) {}

  Storage& st;
  HistoryFile& history;
  std::array<uint8_t, hf::kRecordSize> buffer{};
  size_t afterKey = 0;   // 13 + L
  size_t dataStart = 0;  // 20 + L
  size_t position = 0;
  StepListWritten written;

  // Completes the record in the buffer and writes it behind those written so
  // far. The frame, key and old numbers stay for the next record.
  void Flush(uint16_t continuation) {
    const size_t listLength = position - dataStart;
    PutBE16(&buffer[afterKey + hf::kDocumentCountAfterKey], written.count);
    PutBE16(&buffer[afterKey + hf::kContinuationAfterKey], continuation);
    PutBE16(&buffer[afterKey + hf::kListLengthAfterKey], static_cast<uint16_t>(listLength));
    const int32_t record = int32_t{written.first} + written.records;
    PutLE16(&buffer[hf::kOwnRecord], static_cast<uint16_t>(record));
    PutLE16(&buffer[hf::kCumulativeCount], written.count);
    position = dataStart;
    if (record > kMaxRecordNumber) {
      st.ioStatus = kStatusPastEnd;  // the file holds no record behind 32767
    } else {
      WriteRecord(st, history.file, record, buffer.data());
    }
    if (CheckIo(st, history.file.name)) ++written.records;
  }
};

}  // namespace

StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentSource& next) {
  // One number per batch: the source is asked exactly as often as before.
  return WriteStepList(st, history, command, value,
                       DocumentBatchSource([&next](uint16_t* documents, size_t) -> size_t {
                         return next(documents[0]) ? 1 : 0;
                       }));
}

StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentBatchSource& source) {
  ListWriter w(st, history);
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
  return w.written;
}

}  // namespace qx
