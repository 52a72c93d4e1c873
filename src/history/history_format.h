// Byte layout of the search-history file BOOL.QX0: 512-byte records.
// Record 0 is the control record (little-endian words). Records from 1 on are
// step-list records: a 12-byte frame of little-endian words, then a data area
// whose words are all big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/command_codes.h"
#include "storage/keyword_entry_layout.h"

namespace qx::histfmt {

inline constexpr size_t kRecordSize = 512;

// Control record (record 0).
inline constexpr size_t kState = 2;
inline constexpr size_t kSynonymSearch = 3;
inline constexpr size_t kCurrentFirst = 4;
inline constexpr size_t kCurrentCount = 6;
inline constexpr size_t kHandedOverDocument = 8;
inline constexpr size_t kResumeRecord = 10;
inline constexpr size_t kResumeOffset = 12;
inline constexpr size_t kHistoryCount = 14;
inline constexpr size_t kHistory = 15;  // 124 step refs of 4 bytes
inline constexpr size_t kStepRefSize = 4;
inline constexpr size_t kHistoryMax = 124;
// A fresh control record carries the code of BEENDEN: no search step yet.
inline constexpr uint8_t kStateFresh = kCmdBeenden;

// Step-list record frame (little-endian).
inline constexpr size_t kOwnRecord = 0;
inline constexpr size_t kCumulativeCount = 9;
inline constexpr size_t kCommand = 11;
// Data area: key length at 12, key at 13, then (offsets relative to 13 + L)
// entry kind +0, document count +1 (BE), continuation mark +3 (BE),
// list length +5 (BE), entry data from +7 (BE numbers).
inline constexpr size_t kKeyLength = 12;
inline constexpr size_t kKey = 13;
using entryfmt::kContinuationAfterKey;
using entryfmt::kDocumentCountAfterKey;
using entryfmt::kEntryDataAfterKey;
using entryfmt::kEntryKindAfterKey;
using entryfmt::kListLengthAfterKey;
inline constexpr unsigned kContinues = 0x7FFF;
inline constexpr size_t kMaxKeyLength = 20;

// Entry data begins at 20 + L; the last number of a full record occupies
// offsets 510 and 511.
inline constexpr size_t EntryDataStart(size_t keyLength) {
  return kKey + keyLength + kEntryDataAfterKey;
}

}  // namespace qx::histfmt
