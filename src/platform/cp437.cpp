/*
 * Converts between code page 437 and Unicode through one table for the upper 128 bytes; the lower
 * half maps to itself. For UTF-8 output, runs of plain bytes are copied whole, and each high byte
 * between them is replaced by its form from a table built on first use.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/utf8.h"

namespace qx {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighHalf.size(); ++i) {
    // The index is the byte's distance from 0x80: 0x00FC stands at index 1 and gives 0x81.
    if (kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// The UTF-8 form of every byte, worked out once: its length and bytes.
struct Utf8Forms {
  // Four bytes are room enough: the table's code points all lie below 0x10000 and take at most
  // three in UTF-8.
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
};

const Utf8Forms& Forms() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const Utf8Forms forms = [] {
    Utf8Forms f;
    for (int b = 0; b < 256; ++b) {
      std::string one;
      AppendUtf8(one, Cp437ToUnicode(static_cast<uint8_t>(b)));
      f.length[b] = static_cast<uint8_t>(one.size());
      std::copy(one.begin(), one.end(), f.bytes[b].begin());
    }
    return f;
  }();
  return forms;
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  // Most text has no byte above 0x7F and goes over as it is.
  size_t plain = PlainPrefixLength(cp437);
  if (plain == cp437.size()) {
    out.append(cp437);
    return;
  }
  out.append(cp437.data(), plain);
  const Utf8Forms& forms = Forms();
  // Here plain is the index of the next high byte, or the size once none is left. For the bytes 61
  // 84 62, the 61 is already out, 84 becomes two bytes, and the 62 follows as the next plain run,
  // which ends the loop.
  while (plain < cp437.size()) {
    const auto b = static_cast<uint8_t>(cp437[plain]);
    out.append(forms.bytes[b].data(), forms.length[b]);
    cp437.remove_prefix(plain + 1);
    plain = PlainPrefixLength(cp437);
    out.append(cp437.data(), plain);
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A lower bound only: each high byte grows to two or three bytes, so the string may still
  // reallocate.
  out.reserve(cp437.size());
  AppendCp437AsUtf8(out, cp437);
  return out;
}

}  // namespace qx
