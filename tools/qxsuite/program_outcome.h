// How a program the runner started ended, in the words of the menu's
// outcome line ("fehlerfrei beendet", "mit Fehlern beendet (Status 1)").
// The words are code page 437, as every text of the dialogue.
#pragma once

#include <string>

#include "qxsuite/child_program.h"

namespace qxsuite {

// The exit statuses of the database tool: 1 a failure or violations found,
// 2 bad usage, 3 records skipped; any other is named by its number.
std::string DescribeProgramEnd(const ProgramEnd& end);

}  // namespace qxsuite
