/*
 * Sends hit items to the console, either at once or gathered in a buffer that goes out before
 * other output or a read.
 */
#include "search/hit_list.h"

#include <cstring>

namespace qx {

void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count) {
  char item[HitPieces::kMaxItem];
  const char* end = FormatHit(item, hits, key, count);
  console.Write(std::string_view(item, static_cast<size_t>(end - item)));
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

void HitPieces::Send() {
  if (length_ == 0) return;
  const size_t length = length_;
  // Cleared before the write, so that the destructor does not send the piece again if the write
  // throws.
  length_ = 0;
  console_.Write(std::string_view(piece_, length));
}

}  // namespace qx
