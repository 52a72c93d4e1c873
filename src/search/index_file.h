// The keyword index file INV.QX0 and the one scan state shared by every user
// of the index.
#pragma once

#include <array>
#include <cstdint>

#include "storage/record_file.h"

namespace qx {

struct IndexScan {
  std::array<uint8_t, 512> block{};  // the current index block
  uint16_t blockNumber = 0;
  uint16_t entryPosition = 0;  // 1-based position in the data area
  uint16_t endPosition = 0;    // used length of the current block
  uint8_t keyLength = 0;
};

struct IndexFile {
  RecordFile file;
  IndexScan scan;
};

}  // namespace qx
