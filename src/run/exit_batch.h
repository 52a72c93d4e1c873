// QX1.BAT, the batch file that tells the suite which program runs next.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace qx {

inline constexpr const char* kExitBatchName = "QX1.BAT";
inline constexpr uint8_t kExitToMenu = 6;
inline constexpr uint8_t kExitToHandOver = 7;

// Two lines ended by CR LF: "QXMENY" (exit code 6) or the hand-over program,
// a blank and the work file's name (7); then "QX0". A failed create, write or
// close is reported; what was written stays.
void WriteExitBatch(Run& run, uint8_t exitCode);

}  // namespace qx
