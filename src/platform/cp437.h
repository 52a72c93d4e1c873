// Code page 437, the character set of every text inside the program, its
// conversion to UTF-8 for the console of the host, and the UTF-8 codec
// (platform/utf8_to_cp437.h converts typed UTF-8 back).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qx {

// Unicode code point of a code page 437 byte. Bytes below 0x80 map to
// themselves (the console shows control characters as they are).
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp437(char32_t cp);

// The number of leading bytes below 0x80, which stand for themselves in
// UTF-8 as well; looked at eight at a time.
inline size_t PlainPrefixLength(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  const auto highBits = [&text](size_t at) {
    uint64_t eight = 0;
    std::memcpy(&eight, text.data() + at, 8);
    return eight & kHighBits;
  };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    if (highBits(i) != 0) break;
  }
  // Fewer than eight bytes left: the last eight at once, overlapping those
  // looked at.
  if (i + 8 > text.size() && i < text.size() && text.size() >= 8 &&
      highBits(text.size() - 8) == 0) {
    return text.size();
  }
  while (i < text.size() && static_cast<uint8_t>(text[i]) < 0x80) ++i;
  return i;
}

// Code page 437 bytes to UTF-8 text.
std::string Cp437ToUtf8(std::string_view cp437);
// The same, appended to out.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

}  // namespace qx
