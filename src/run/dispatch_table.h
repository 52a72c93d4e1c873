// The handler of every command code. A code whose command is not part of the
// program has no handler: the loop runs nothing for it and prompts again.
#pragma once

#include <array>

#include "run/command_state.h"
#include "run/run.h"

namespace qx {

using CommandHandler = void (*)(Run&);

// Indexed by command code; BEENDEN and Refused have no handler.
const std::array<CommandHandler, kCommandCodeCount>& DispatchTable();

}  // namespace qx
