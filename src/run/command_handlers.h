// The command handlers: thin adapters that pick the parts a command works on
// out of the run and call the subsystem that carries it out.
#pragma once

#include "run/run.h"

namespace qx {

void HandleHelp(Run& run);

// ver and v; ABSP and s.
void HandleHandOver(Run& run);
void HandleSave(Run& run);

}  // namespace qx
