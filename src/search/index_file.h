// The keyword index file INV.QX0 and the one scan state shared by every user
// of the index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "search/index_block.h"
#include "search/index_format.h"
#include "storage/record_file.h"

namespace qx {

// How much of INV.QX0 one read fetches ahead when its blocks are read in
// order: 128 blocks, so that a wildcard search's walk over the whole index
// makes a call every 128 blocks.
inline constexpr size_t kIndexReadAheadBytes = 64 * 1024;

struct IndexScan {
  std::array<uint8_t, indexfmt::kBlockSize> block{};  // the current index block
  uint16_t blockNumber = 0;
  uint16_t entryPosition = 0;  // 1-based position in the data area
  uint16_t endPosition = 0;    // used length of the current block
  uint8_t keyLength = 0;
  // The keyword entry at entryPosition, checked when the scan came to it; it
  // describes the current block while that is a leaf block or the
  // continuation block a document cursor or NextPart moved to.
  KeywordEntryView entry;
  uint16_t listPosition = 0;  // the document cursor: position of the current number
};

struct IndexFile {
  RecordFile file;
  IndexScan scan;
};

}  // namespace qx
