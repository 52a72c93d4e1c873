// The help screen of HILFE, also shown at start-up: 22 lines that, with the
// prompt behind them, fill a 24-line screen.
#pragma once

#include "run/run.h"

namespace qx {

void ShowHelp(Run& run);

}  // namespace qx
