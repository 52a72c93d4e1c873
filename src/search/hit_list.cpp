#include "search/hit_list.h"

#include <string>

namespace qx {

void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count) {
  const std::string number = std::to_string(count);
  const unsigned width = static_cast<unsigned>(key.size() + number.size());
  if (hits.column == 0 || hits.column + width + 6 > kHitLineWidth) {
    if (hits.column > 0) console.Write("\n");
    console.Write("   ");
    hits.column = 0;
  } else {
    console.Write(", ");
  }
  console.Write(std::string(key) + " (" + number + ")");
  hits.column = static_cast<uint8_t>(hits.column + 3 + width + 3);
}

}  // namespace qx
