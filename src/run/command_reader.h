// The command prompt: reads lines until one names a command.
#pragma once

#include "run/run.h"

namespace qx {

// Writes an empty line and "Datenplatte: B. Befehl eingeben: ", reads a
// normalised line into commandLine and matches its first word against the
// command keywords, prompting again after an unknown or ambiguous word.
// Input that has ended is taken as BEENDEN.
void ReadCommand(Run& run);

}  // namespace qx
