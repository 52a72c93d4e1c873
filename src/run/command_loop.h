// The command loop: one command a turn, checked against the two rules of the
// run and handed to its handler, until BEENDEN, an accepted hand-over or a
// fatal error.
#pragma once

#include "run/run.h"

namespace qx {

void RunCommandLoop(Run& run);

// While the index must be reworked only HILFE and BEENDEN pass and no value
// is extracted; otherwise the value is extracted and the FINDEN-first rule
// applied.
void PrepareCommand(Run& run);

// Refuses the commands that need a selection when there is none ("Der Befehl
// FINDEN muss zuerst ausgeführt werden"); before the walks through a
// selection of this run the resume position goes back to its start.
void RequireSelection(Run& run);

}  // namespace qx
