// The start-up check of the keyword index INV.QX0.
#pragma once

#include "run/run.h"

namespace qx {

inline constexpr const char* kIndexFileName = "INV.QX0";

// Opens INV.QX0 when it exists (it stays open for the run) and reads its root
// block; a root block of a kind other than 0 gives the warning "Suchindex
// fehlerhaft" and nothing else. A missing file is left to the first search.
void CheckIndexFile(Run& run);

}  // namespace qx
