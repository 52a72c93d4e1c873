#include "export/save_writer.h"

#include <algorithm>

#include "documents/document_format.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

constexpr uint8_t kCarriageReturnAloneStyle = 3;

}  // namespace

SaveWriter::SaveWriter(const SystemRecord& config)
    : carriageReturnAlone(config.lineEndStyle == kCarriageReturnAloneStyle),
      separator(config.documentSeparator) {}

void CreateSaveFile(Storage& st, SaveWriter& w, const std::string& name) {
  CreateRecordFile(st, w.file, name, kStreamRecordSize);
  if (!CheckOpen(st, name)) return;
  w.record = 0;
  w.fill = 0;
}

void OpenSaveFileForExtension(Storage& st, SaveWriter& w, const std::string& name) {
  w.firstItem = false;
  OpenRecordFile(st, w.file, name, kStreamRecordSize);
  if (!CheckOpen(st, name)) return;
  uint64_t size = 0;
  if (!FileSizeOf(st, name, size)) {
    // Without the file's size there is no last record to read.
    st.ioStatus = kStatusPastEnd;
    CheckIo(st, name);
    return;
  }
  if (size == 0) {
    w.firstItem = true;
    w.record = 0;
    w.fill = 0;
    return;
  }
  const uint64_t records = (size + kStreamRecordSize - 1) / kStreamRecordSize;
  w.record = static_cast<int32_t>(std::min<uint64_t>(records - 1, kMaxRecordNumber));
  const uint64_t held =
      std::min<uint64_t>(size - uint64_t(w.record) * kStreamRecordSize, kStreamRecordSize);
  w.buffer.fill(docfmt::kEndOfText);
  ReadRecordPart(st, w.file, w.record, w.buffer.data(), held);
  if (!CheckIo(st, name)) return;
  w.fill = static_cast<size_t>(std::find(w.buffer.begin(), w.buffer.end(), docfmt::kEndOfText) -
                               w.buffer.begin());
  // The new content starts on a fresh line.
  if (w.fill == 0 || w.buffer[w.fill - 1] != kLineFeed) PutLineEnd(st, w);
}

void PutByte(Storage& st, SaveWriter& w, uint8_t b) {
  if (st.fatalFlag) return;
  if (w.fill == w.buffer.size()) {
    // Record numbers are 16-bit: no record of the file lies behind 32767.
    if (w.record > kMaxRecordNumber) {
      st.ioStatus = kStatusPastEnd;
    } else {
      WriteRecord(st, w.file, w.record, w.buffer.data());
    }
    if (!CheckIo(st, w.file.name)) return;
    ++w.record;
    w.fill = 0;
  }
  w.buffer[w.fill++] = b;
  w.beforeLast = w.last;
  w.last = b;
}

void PutLineEnd(Storage& st, SaveWriter& w) {
  PutByte(st, w, kCarriageReturn);
  if (!w.carriageReturnAlone) PutByte(st, w, kLineFeed);
}

void MarkLineEnded(SaveWriter& w) {
  if (w.carriageReturnAlone) {
    w.last = kCarriageReturn;
  } else {
    w.beforeLast = kCarriageReturn;
    w.last = kLineFeed;
  }
}

void PutSeparator(Storage& st, SaveWriter& w) {
  if (w.firstItem) {
    w.firstItem = false;
    return;
  }
  if (w.last != kCarriageReturn && w.beforeLast != kCarriageReturn) PutLineEnd(st, w);
  for (const char c : w.separator) PutByte(st, w, static_cast<uint8_t>(c));
}

void FinishSaveFile(Storage& st, SaveWriter& w) {
  // Until one 0x1A stands in a fresh buffer, which is not written: the last
  // record has been filled and written, or nothing was put at all.
  do {
    PutByte(st, w, docfmt::kEndOfText);
  } while (w.fill != 1 && !st.fatalFlag);
  const std::string name = w.file.name;
  CloseRecordFile(st, w.file);
  CheckClose(st, name);
}

}  // namespace qx
