#include "search/hit_list.h"

#include <charconv>

namespace qx {

void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count) {
  // The item as it is written: the key, " (", the count, ")". A key has at
  // most 255 characters.
  char item[256 + 16];
  const size_t keyLength = key.size() < 256 ? key.size() : 255;
  key.copy(item, keyLength);
  char* end = item + keyLength;
  *end++ = ' ';
  *end++ = '(';
  char* const digits = end;
  end = std::to_chars(end, end + 8, count).ptr;
  const unsigned width = static_cast<unsigned>(keyLength + (end - digits));
  *end++ = ')';
  if (hits.column == 0 || hits.column + width + 6 > kHitLineWidth) {
    if (hits.column > 0) console.Write("\n");
    console.Write("   ");
    hits.column = 0;
  } else {
    console.Write(", ");
  }
  console.Write(std::string_view(item, static_cast<size_t>(end - item)));
  hits.column = static_cast<uint8_t>(hits.column + 3 + width + 3);
}

}  // namespace qx
