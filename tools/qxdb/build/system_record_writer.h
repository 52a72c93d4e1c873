// The 1280-byte QXSYS.COM from SystemSettings.
//
// The display table is the identity; terminal texts are their bytes followed
// by 0xFF up to the end of the 16-byte field (an empty text is sixteen 0xFF);
// every byte the search program does not read is zero.
#pragma once

#include <cstdint>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"

namespace qxdb {

Status MakeSystemRecord(const SystemSettings& settings, std::vector<uint8_t>& record);

}  // namespace qxdb
