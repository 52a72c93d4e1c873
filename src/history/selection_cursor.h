// The cursor over the documents of the current selection.
#pragma once

#include <array>
#include <cstdint>

#include "history/history_format.h"

namespace qx {

struct SelectionCursor {
  uint16_t record = 0;       // step-list record now in the buffer
  uint16_t entryOffset = 0;  // byte offset of the current entry in the entry data
  uint16_t document = 0;     // document number of the current entry
  uint16_t dataStart = 0;    // offset of the entry data: 20 + key length
  uint16_t continuation = 0;
  std::array<uint8_t, histfmt::kRecordSize> buffer{};
};

}  // namespace qx
