// The value typed behind the command word, and its reading as a number.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace qx {

// Fills the search value from the word behind the command word: hyphens are
// dropped, at most 20 characters kept, the literal prefix ends at the first
// "*" or "?". A line that goes on behind the command word but yields no value
// is refused ("Zusätzliche Angabe erforderlich") unless the command does
// without one; a value turns ver, ZEIGEN, löschen and ABSP into their
// argument forms v, z, l and s.
void ExtractValue(Run& run);

// The value as a decimal number 0..32759. Otherwise writes "Unbekannter
// Wert", refuses the command and returns false.
bool ValueAsNumber(Run& run, uint16_t& number);

}  // namespace qx
