// Closing the run: the history file is kept after an accepted hand-over and
// deleted otherwise, the two header records go back to their files, and the
// data files are closed. A file that start-up never opened is neither
// written, closed nor deleted, and a header that was never read is not
// written back.
#pragma once

#include "run/run.h"

namespace qx {

// Every step runs, also after an earlier one has reported a failure.
void CloseRun(Run& run);

}  // namespace qx
