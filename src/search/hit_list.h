// The hit list of a search step: every keyword whose documents were taken, as
// "KEY (COUNT)", items separated by ", " on lines that begin with three
// blanks and break before an item that would pass column 79.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace qx {

inline constexpr uint8_t kHitLineWidth = 79;
// A column past the width: the next item starts a new line.
inline constexpr uint8_t kHitLineFull = 80;

struct HitList {
  uint8_t column = 0;  // 0 at the start of every evaluation
};

// Writes the item. Every item counts key length + digits + 6 columns: the
// three blanks that begin a line or the ", " before it, and " (", ")".
void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count);

}  // namespace qx
