#include "search/hit_list.h"

#include <cstring>

namespace qx {

void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count) {
  // The item goes out in one piece: what separates it from the item before
  // (a line end and three blanks, three blanks, or ", "), the key, " (",
  // the count and ")". A key has at most 255 characters.
  char item[4 + 256 + 16];
  char* end = item;
  unsigned column = hits.column;
  const size_t keyLength = key.size() < 256 ? key.size() : 255;
  const size_t digits = count < 10 ? 1 : count < 100 ? 2 : count < 1000 ? 3 : count < 10000 ? 4 : 5;
  const unsigned width = static_cast<unsigned>(keyLength + digits);
  if (column == 0 || column + width + 6 > kHitLineWidth) {
    if (column > 0) *end++ = '\n';
    end[0] = end[1] = end[2] = ' ';
    end += 3;
    column = 0;
  } else {
    end[0] = ',';
    end[1] = ' ';
    end += 2;
  }
  std::memcpy(end, key.data(), keyLength);
  end += keyLength;
  end[0] = ' ';
  end[1] = '(';
  end += 2;
  // The digits from the last one back.
  unsigned rest = count;
  for (size_t d = digits; d > 0; --d) {
    end[d - 1] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  end += digits;
  *end++ = ')';
  hits.column = static_cast<uint8_t>(column + 3 + width + 3);
  console.Write(std::string_view(item, static_cast<size_t>(end - item)));
}

}  // namespace qx
