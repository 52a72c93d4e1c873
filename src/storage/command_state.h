// The command just read: its code, the normalised line and its value.
#pragma once

#include <cstdint>
#include <string>

#include "storage/command_codes.h"
#include "storage/search_value.h"

namespace qx {

struct CommandState {
  std::string commandLine;  // the normalised line, up to 80 characters
  uint8_t commandCode = kCmdNone;
  uint8_t scanPosition = 0;  // 1-based end of the command word
  SearchValue value;
};

}  // namespace qx
