#include "search/hit_list.h"

#include <cstring>

namespace qx {

namespace {

// Formats the item at out; returns its end.
char* FormatHit(char* out, HitList& hits, std::string_view key, uint16_t count) {
  // What separates the item from the one before (a line end and three
  // blanks, three blanks, or ", "), the key, " (", the count and ")". A key
  // has at most 255 characters.
  char* end = out;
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
  return end;
}

}  // namespace

void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count) {
  char item[HitPieces::kMaxItem];
  const char* end = FormatHit(item, hits, key, count);
  console.Write(std::string_view(item, static_cast<size_t>(end - item)));
}

void ShowHit(HitPieces& pieces, HitList& hits, std::string_view key, uint16_t count) {
  pieces.Added(FormatHit(pieces.Room(), hits, key, count));
}

void HitPieces::Write(std::string_view text) {
  Send();
  console_.Write(text);
}

void HitPieces::WriteRaw(std::string_view bytes) {
  Send();
  console_.WriteRaw(bytes);
}

void HitPieces::WriteChar(char c) {
  Send();
  console_.WriteChar(c);
}

bool HitPieces::ReadLine(std::string& line) {
  Send();
  return console_.ReadLine(line);
}

char* HitPieces::Room() {
  if (sizeof piece_ - length_ < kMaxItem) Send();
  return piece_ + length_;
}

void HitPieces::Send() {
  if (length_ == 0) return;
  const size_t length = length_;
  length_ = 0;
  console_.Write(std::string_view(piece_, length));
}

}  // namespace qx
