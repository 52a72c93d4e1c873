// The search-history file BOOL.QX0 and its control record, held in memory as
// the 512-byte image of record 0 for the whole run.
#pragma once

#include <array>
#include <cstdint>

#include "history/history_format.h"
#include "storage/record_file.h"

namespace qx {

struct HistoryFile {
  RecordFile file;
  std::array<uint8_t, histfmt::kRecordSize> control{};
};

}  // namespace qx
