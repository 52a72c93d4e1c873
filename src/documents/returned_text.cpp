#include "documents/returned_text.h"

#include <algorithm>

#include "documents/access_entries.h"
#include "documents/access_register.h"
#include "documents/header_records.h"
#include "documents/status_transitions.h"
#include "documents/text_record.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

// The replacement text being appended to TERM.QX0, one record at a time.
struct TermAppender {
  TextRecordImage record{};
  size_t position = 0;  // next free text byte
  int32_t recordNumber = 0;

  void Begin(uint16_t chunk, uint16_t document) {
    SetChunk(record.data(), chunk);
    record[docfmt::kBlankByte] = docfmt::kBlank;
    SetNext(record.data(), 0);
    SetTextLength(record.data(), docfmt::kTextSize);
    SetTextDocument(record.data(), document);
    std::fill_n(TextBytes(record.data()), docfmt::kTextSize, docfmt::kEndOfText);
    position = 0;
  }
};

// A next field holds no record behind 32767: a text that would need one
// fails like a write past the end of the file.
bool WriteTermRecord(Storage& st, DocumentFiles& d, const TermAppender& a, bool continues) {
  if (a.recordNumber > kMaxRecordNumber - (continues ? 1 : 0)) {
    st.ioStatus = kStatusPastEnd;
  } else {
    WriteRecord(st, d.term, a.recordNumber, a.record.data());
  }
  return CheckIo(st, d.term.name);
}

// Appends the work file's text from record `first` on and copies the last
// record to DUMMY1.QX0. Returns the number of the last record written.
int32_t AppendText(Storage& st, DocumentFiles& d, RecordFile& work, const std::string& workName,
                   uint16_t document, int32_t first) {
  TermAppender a;
  a.recordNumber = first;
  uint16_t chunk = 1;
  a.Begin(chunk, document);
  for (;;) {
    const uint8_t c = ReadNextByte(st, work);
    if (st.ioStatus == kStatusPastEnd) break;  // the end of the work file
    if (!CheckIo(st, workName)) break;
    if (c == docfmt::kEndOfText) break;
    if (a.position == docfmt::kTextSize) {
      SetNext(a.record.data(), static_cast<uint16_t>(a.recordNumber + 1));
      if (!WriteTermRecord(st, d, a, /*continues=*/true)) break;
      ++a.recordNumber;
      a.Begin(++chunk, document);
    }
    TextBytes(a.record.data())[a.position++] = c;
  }
  if (st.fatalFlag) return a.recordNumber - 1;
  SetNext(a.record.data(), 0);
  if (!WriteTermRecord(st, d, a, /*continues=*/false)) return a.recordNumber - 1;
  WriteRecord(st, d.dummy1, a.recordNumber, a.record.data());
  CheckIo(st, d.dummy1.name);
  return a.recordNumber;
}

}  // namespace

void StoreReturnedText(Storage& st, DocumentFiles& d, uint8_t stationNumber,
                       const std::string& workFileName) {
  if (!ReadAccessHeader(st, d)) return;
  if (!FileExists(st, workFileName)) return;
  HandOverSlot slot = GetHandOverSlot(d.accessHeader, stationNumber);
  const uint16_t document = slot.document;
  if (document == 0) return;

  RecordFile work;
  OpenRecordFile(st, work, workFileName, kByteRecordSize);
  if (!CheckOpen(st, workFileName)) return;
  const int32_t first = int32_t{GetLastTermRecord(d.accessHeader)} + 1;
  const int32_t last = AppendText(st, d, work, workFileName, document, first);
  CloseRecordFile(st, work);
  CheckClose(st, workFileName);
  if (st.fatalFlag) return;

  AccessEntryPlace place;
  if (!FindAccessEntry(st, d, document, place)) return;
  SetLastTermRecord(d.accessHeader, static_cast<uint16_t>(last));
  SetEntryReplacement(d, place, static_cast<uint16_t>(first));
  const HandOverSlot handedOver = slot;
  slot.document = 0;
  SetHandOverSlot(d.accessHeader, stationNumber, slot);
  if (!WriteAccessEntry(st, d, StatusAfterReturn(place.status), place)) {
    // The document stays handed over in memory too, with its text in the
    // work file: closing the run must not write back a free slot beside an
    // entry that does not name the text.
    SetHandOverSlot(d.accessHeader, stationNumber, handedOver);
    return;
  }
  RemoveFile(st, workFileName);
  CheckClose(st, workFileName);
}

}  // namespace qx
