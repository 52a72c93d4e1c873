// Byte layouts of the document files. All words are little-endian.
//
// DOC.QX0 and TERM.QX0: 256-byte TextRecords; document n begins at DOC.QX0
// record n, records 0 to 4 are not documents and record 1 is the
// DocumentHeader. ACCESS.QX0: 512-byte records; record 0 is the AccessHeader,
// records from 1 on hold 64 AccessEntries of 8 bytes each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/record_file.h"

namespace qx::docfmt {

// TextRecord.
inline constexpr size_t kTextRecordSize = 256;
inline constexpr size_t kChunk = 0;
inline constexpr size_t kBlankByte = 2;
inline constexpr size_t kNext = 3;
inline constexpr size_t kLength = 5;
inline constexpr size_t kDocumentNumber = 7;
inline constexpr size_t kText = 9;
inline constexpr size_t kTextSize = 247;
inline constexpr uint8_t kBlank = 0x20;
// Ends a text inside its records, and fills the last 128-byte record of the
// save and work files behind their content.
inline constexpr uint8_t kEndOfText = 0x1A;

// Documents start at this record; the ones before it are not documents.
inline constexpr uint16_t kFirstDocument = 5;

// DocumentHeader (record 1 of DOC.QX0).
inline constexpr size_t kDocumentHeaderRecord = 1;
inline constexpr size_t kIndexState = 0;
inline constexpr size_t kRevisionState = 8;
inline constexpr uint16_t kIndexBuilt = 1;
inline constexpr uint8_t kRevisionEndedNormally = 0;
inline constexpr uint8_t kRevisionEndedNormallyToo = 4;

// AccessHeader (record 0 of ACCESS.QX0).
inline constexpr size_t kAccessRecordSize = 512;
inline constexpr size_t kEntryCount = 0;
inline constexpr size_t kLastTermRecord = 2;
inline constexpr size_t kHighestDocument = 4;
inline constexpr size_t kHandOverSlots = 12;
inline constexpr size_t kHandOverSlotSize = 5;
inline constexpr size_t kHandOverSlotCount = 8;
// HandOverSlot, relative to the slot: document word, a word, a byte.
inline constexpr size_t kSlotDocument = 0;
inline constexpr size_t kSlotWord = 2;
inline constexpr size_t kSlotByte = 4;

// AccessEntry: entry k (from 1) lies in record ceil(k / 64) at byte
// ((k - 1) mod 64) * 8.
inline constexpr size_t kAccessEntrySize = 8;
inline constexpr size_t kAccessEntriesPerRecord = 64;
inline constexpr size_t kEntryDocument = 0;
inline constexpr size_t kEntryReplacementRecord = 2;
inline constexpr size_t kEntrySequence = 4;
inline constexpr size_t kEntryStatus = 6;
inline constexpr size_t kEntryMark = 7;
inline constexpr uint8_t kMarkWritten = 'U';

}  // namespace qx::docfmt
