// The storage layer's run-wide state: the platform under the files, the
// console that reports go to, the status of the last file operation and the
// fatal flag that every file error sets.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/file_system.h"

namespace qx {

struct Storage {
  FileSystem* fs = nullptr;
  Console* console = nullptr;
  uint16_t ioStatus = 0;
  bool fatalFlag = false;
};

}  // namespace qx
