#include "documents/access_entries.h"

#include "documents/access_register.h"
#include "documents/header_records.h"
#include "documents/status_transitions.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

constexpr uint16_t kSlotsPerRecord = docfmt::kAccessEntriesPerRecord;

// A record that the entry count says is there but lies past the end of the
// file makes the count itself wrong.
bool ReadEntryRecord(Storage& st, DocumentFiles& d, uint16_t record) {
  ReadRecord(st, d.access, record, d.entryBuffer.data());
  if (st.ioStatus == kStatusPastEnd) {
    ReportCorruptFile(st, d.access.name);
    return false;
  }
  return CheckIo(st, d.access.name);
}

}  // namespace

bool FindAccessEntry(Storage& st, DocumentFiles& d, uint16_t document, AccessEntryPlace& place) {
  const uint16_t entryCount = GetEntryCount(d.accessHeader);
  uint16_t record = 0;
  uint16_t slot = kSlotsPerRecord;
  for (uint16_t i = 0; i < entryCount;) {
    if (slot == kSlotsPerRecord) {
      ++record;
      if (!ReadEntryRecord(st, d, record)) return false;
      slot = 0;
    }
    ++i;
    ++slot;
    const AccessEntry entry = GetAccessEntry(d.entryBuffer.data(), slot);
    if (entry.document == document) {
      place = {record, slot, entry.replacementRecord, entry.status, false};
      return true;
    }
  }
  // The new entry goes behind the last one; the rest of the buffer stays as
  // the last read left it.
  if (slot == kSlotsPerRecord) {
    ++record;
    slot = 1;
  } else {
    ++slot;
  }
  AccessEntry entry = GetAccessEntry(d.entryBuffer.data(), slot);
  entry.document = document;
  entry.replacementRecord = 0;
  entry.sequence = static_cast<uint16_t>(entryCount + 1);
  entry.status = kStatusNone;
  PutAccessEntry(d.entryBuffer.data(), slot, entry);
  place = {record, slot, 0, kStatusNone, true};
  return true;
}

void SetEntryReplacement(DocumentFiles& d, AccessEntryPlace& place, uint16_t record) {
  AccessEntry entry = GetAccessEntry(d.entryBuffer.data(), place.slot);
  entry.replacementRecord = record;
  PutAccessEntry(d.entryBuffer.data(), place.slot, entry);
  place.replacementRecord = record;
}

bool WriteAccessEntry(Storage& st, DocumentFiles& d, uint8_t status,
                      const AccessEntryPlace& place) {
  AccessEntry entry = GetAccessEntry(d.entryBuffer.data(), place.slot);
  entry.status = status;
  entry.mark = docfmt::kMarkWritten;
  PutAccessEntry(d.entryBuffer.data(), place.slot, entry);
  WriteRecord(st, d.access, place.record, d.entryBuffer.data());
  if (!CheckIo(st, d.access.name)) return false;
  // Whether the entry is new is known from the search, not from the sequence
  // number an old entry carries in the file.
  if (place.isNew) {
    SetEntryCount(d.accessHeader, static_cast<uint16_t>(GetEntryCount(d.accessHeader) + 1));
  }
  return WriteAccessHeader(st, d);
}

}  // namespace qx
