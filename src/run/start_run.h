// Start-up: configuration, banner, history file, document files and their
// headers, the decision whether the index may be used, and the index check.
#pragma once

#include "run/run.h"

namespace qx {

// On return either the fatal flag is clear and the command code is HILFE, or
// the fatal flag is set and the command loop must not run.
void StartRun(Run& run);

// The work file of a hand-over: drive, ":WORK", the station suffix, "." and
// the configured extension, cut to 14 characters.
std::string WorkFileName(const Run& run);

}  // namespace qx
