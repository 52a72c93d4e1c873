#include "qxdb/cp437_conversion.h"

#include <cstdint>

#include "run/cp437.h"

namespace qxdb {
namespace {

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are not valid UTF-8.
size_t DecodeOne(const std::string& text, size_t i, char32_t& cp) {
  const uint8_t b0 = static_cast<uint8_t>(text[i]);
  size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (len > text.size() - i) return 0;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

Cp437Text ToCp437(const std::string& utf8) {
  Cp437Text out;
  out.bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const size_t len = DecodeOne(utf8, i, cp);
    if (len == 0) {
      out.bytes += utf8[i];
      ++i;
      continue;
    }
    const int byte = qx::UnicodeToCp437(cp);
    if (byte < 0) {
      out.missing.append(utf8, i, len);
    } else {
      out.bytes += static_cast<char>(byte);
    }
    i += len;
  }
  return out;
}

}  // namespace qxdb
