// Byte layout of the keyword index INV.QX0: 512-byte blocks numbered from 0.
//
// Every block has a 12-byte frame and a 500-byte data area addressed by
// positions 1 to 500 (position p is byte 11 + p). The used length word of the
// frame is little-endian; every number inside the data area is big-endian.
//
// Index entry (root and inner blocks), at position p:
//   p: key length k, p+1: key, p+k+1: child block number.
// Keyword entry (leaf blocks and continuation blocks), at position p:
//   p: key length k, p+1: key, then relative to p+k+1: kind +0, document
//   count +1, continuation mark +3, list length n +5, n data bytes from +7.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/keyword_entry_layout.h"
#include "storage/record_file.h"

namespace qx::indexfmt {

inline constexpr size_t kBlockSize = 512;

// Frame. Bytes 0-1 carry the block's own number (little-endian) in files the
// database tool writes; bytes 5-11 are zero there. The search never reads them.
inline constexpr size_t kOwnBlock = 0;
inline constexpr size_t kUsedLength = 2;  // little-endian, 0..500
inline constexpr size_t kKind = 4;
inline constexpr size_t kDataArea = 12;
inline constexpr size_t kDataAreaSize = 500;

// Byte offset of data-area position p (1-based).
inline constexpr size_t PositionOffset(size_t position) { return 11 + position; }

// Block kinds. The search tells only the root/end kind and the leaf kind
// apart; the tool marks inner index blocks and continuation blocks with kinds
// of their own so that a dump or a check can name them.
inline constexpr uint8_t kKindRootOrEnd = 0;
inline constexpr uint8_t kKindInner = 1;
inline constexpr uint8_t kKindLeaf = 2;
inline constexpr uint8_t kKindContinuation = 3;
inline constexpr uint8_t kRootBlock = 0;
// Block n is record n: no index block lies behind the last record number.
inline constexpr uint16_t kLastBlock = kMaxRecordNumber;

// Index entry, relative to its key length byte and k = the key length.
inline constexpr size_t kIndexEntryOverhead = 3;  // length byte + child word
inline constexpr size_t IndexChildOffset(size_t k) { return 1 + k; }

// Keyword entry, relative to the byte after the key (p + k + 1).
using entryfmt::kContinuationAfterKey;
using entryfmt::kDocumentCountAfterKey;
using entryfmt::kEntryDataAfterKey;
using entryfmt::kEntryKindAfterKey;
using entryfmt::kListLengthAfterKey;
inline constexpr size_t kKeywordEntryOverhead = 8;  // length byte + 7 after the key

// Keyword entry kinds.
inline constexpr uint8_t kEntryDocuments = 0;
inline constexpr uint8_t kEntryMainSynonym = 2;
inline constexpr uint8_t kEntrySynonym = 3;

// Continuation mark written for a part that is not the last.
inline constexpr uint16_t kContinues = 1;

inline constexpr size_t kMinKeyLength = 1;
inline constexpr size_t kMaxKeyLength = 20;  // also the longest synonym name
inline constexpr uint16_t kMinDocumentNumber = 1;
// Document n begins at record n of DOC.QX0.
inline constexpr uint16_t kMaxDocumentNumber = kMaxRecordNumber;
inline constexpr size_t kDocumentNumberSize = 2;

}  // namespace qx::indexfmt
