// The change register ACCESS.QX0: the AccessHeader (record 0) with its
// counters and eight hand-over slots, and the AccessEntries of records 1
// onward, 64 to a record. Field access goes through these functions only.
#pragma once

#include <array>
#include <cstdint>

#include "documents/document_format.h"
#include "storage/byte_order.h"

namespace qx {

struct AccessHeader {
  std::array<uint8_t, docfmt::kAccessRecordSize> bytes{};
  bool operator==(const AccessHeader&) const = default;
};

using AccessRecordImage = std::array<uint8_t, docfmt::kAccessRecordSize>;

inline uint16_t GetEntryCount(const AccessHeader& h) {
  return GetLE16(&h.bytes[docfmt::kEntryCount]);
}
inline void SetEntryCount(AccessHeader& h, uint16_t count) {
  PutLE16(&h.bytes[docfmt::kEntryCount], count);
}
inline uint16_t GetLastTermRecord(const AccessHeader& h) {
  return GetLE16(&h.bytes[docfmt::kLastTermRecord]);
}
inline void SetLastTermRecord(AccessHeader& h, uint16_t record) {
  PutLE16(&h.bytes[docfmt::kLastTermRecord], record);
}
inline uint16_t GetHighestDocument(const AccessHeader& h) {
  return GetLE16(&h.bytes[docfmt::kHighestDocument]);
}
inline void SetHighestDocument(AccessHeader& h, uint16_t document) {
  PutLE16(&h.bytes[docfmt::kHighestDocument], document);
}

// A hand-over slot: the document handed over and not yet returned (0: free),
// a word and a byte that the hand-over sets to 0 and 2.
struct HandOverSlot {
  uint16_t document = 0;
  uint16_t word = 0;
  uint8_t byte = 0;
};

inline HandOverSlot GetHandOverSlot(const AccessHeader& h, size_t slot) {
  const uint8_t* s = &h.bytes[docfmt::kHandOverSlots + slot * docfmt::kHandOverSlotSize];
  return {GetLE16(s + docfmt::kSlotDocument), GetLE16(s + docfmt::kSlotWord), s[docfmt::kSlotByte]};
}
inline void SetHandOverSlot(AccessHeader& h, size_t slot, const HandOverSlot& value) {
  uint8_t* s = &h.bytes[docfmt::kHandOverSlots + slot * docfmt::kHandOverSlotSize];
  PutLE16(s + docfmt::kSlotDocument, value.document);
  PutLE16(s + docfmt::kSlotWord, value.word);
  s[docfmt::kSlotByte] = value.byte;
}

struct AccessEntry {
  uint16_t document = 0;
  uint16_t replacementRecord = 0;  // first TERM.QX0 record of the replacement text; 0: none
  uint16_t sequence = 0;           // the entry's own number k
  uint8_t status = 0;              // 'A', 'C', 'D' or 'I'
  uint8_t mark = 0;                // 'U' once this program wrote it
};

// Entry k (from 1) lies in record ceil(k / 64), slot ((k - 1) mod 64) + 1.
inline size_t AccessEntryRecord(size_t k) {
  return (k + docfmt::kAccessEntriesPerRecord - 1) / docfmt::kAccessEntriesPerRecord;
}
inline size_t AccessEntrySlot(size_t k) { return (k - 1) % docfmt::kAccessEntriesPerRecord + 1; }

// Slots of a record are 1 to 64.
inline AccessEntry GetAccessEntry(const uint8_t* record, size_t slot) {
  const uint8_t* e = record + (slot - 1) * docfmt::kAccessEntrySize;
  return {GetLE16(e + docfmt::kEntryDocument), GetLE16(e + docfmt::kEntryReplacementRecord),
          GetLE16(e + docfmt::kEntrySequence), e[docfmt::kEntryStatus], e[docfmt::kEntryMark]};
}
inline void PutAccessEntry(uint8_t* record, size_t slot, const AccessEntry& entry) {
  uint8_t* e = record + (slot - 1) * docfmt::kAccessEntrySize;
  PutLE16(e + docfmt::kEntryDocument, entry.document);
  PutLE16(e + docfmt::kEntryReplacementRecord, entry.replacementRecord);
  PutLE16(e + docfmt::kEntrySequence, entry.sequence);
  e[docfmt::kEntryStatus] = entry.status;
  e[docfmt::kEntryMark] = entry.mark;
}

}  // namespace qx
