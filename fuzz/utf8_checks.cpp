/*
 * Decodes one sequence per round: the lead byte sets the length and the least value allowed, and
 * the following bytes add six bits each.
 */
#include "utf8_checks.h"

namespace qxfuzz {

bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& codePoints) {
  codePoints.clear();
  for (size_t at = 0; at < text.size();) {
    const uint8_t lead = static_cast<uint8_t>(text[at]);
    size_t length = 1;
    uint32_t cp = lead;
    // The least value that needs this length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    uint32_t least = 0;
    if (lead >= 0xF0) {
      length = 4, cp = lead & 0x07u, least = 0x10000;
    } else if (lead >= 0xE0) {
      length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xC0) {
      length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    // Checked before the following bytes are read, so a cut sequence never reads past the end.
    if (lead >= 0xF8 || text.size() - at < length) return false;
    for (size_t i = 1; i < length; ++i) {
      const uint8_t next = static_cast<uint8_t>(text[at + i]);
      if ((next & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    codePoints.push_back(cp);
    at += length;
  }
  return true;
}

bool IsUtf8(const std::string& text) {
  std::vector<uint32_t> codePoints;
  return DecodeUtf8(text, codePoints);
}

}  // namespace qxfuzz
