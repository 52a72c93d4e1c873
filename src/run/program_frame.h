// The whole life of one run: start-up, the command loop, closing the run and
// the exit batch file. Returns the process exit status: 0 after BEENDEN or an
// accepted hand-over, 1 when the run ended by a fatal error.
#pragma once

#include "run/run.h"

namespace qx {

int RunProgram(Run& run);

}  // namespace qx
