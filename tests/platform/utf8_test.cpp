/*
 * Checks DecodeUtf8 and AppendUtf8, first with fixed byte sequences that must decode or be
 * refused, then by encoding code points and decoding them back. DecodeUtf8 answers the number of
 * bytes used, with 0 for a refusal.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(Utf8, DecodesValidSequencesAndRefusesTheRest) {
  const struct {
    const char* name;
    std::string text;
    size_t length;  // 0: refused
    char32_t cp;
  } cases[] = {
      {"ASCII", "A", 1, U'A'},
      {"NUL", std::string(1, '\0'), 1, 0},
      {"two bytes", "\xC3\xBC", 2, U'\u00FC'},
      {"three bytes", "\xE2\x82\xAC", 3, U'\u20AC'},
      {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
      {"followed by more", "\xC3\xBCx", 2, U'\u00FC'},
      {"overlong two", "\xC0\xAF", 0, 0},
      {"overlong three", "\xE0\x80\xAF", 0, 0},
      {"overlong four", "\xF0\x80\x80\xAF", 0, 0},
      {"surrogate", "\xED\xA0\x80", 0, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", 0, 0},
      {"continuation alone", "\x80", 0, 0},
      {"cut by the end", "\xE2\x82", 0, 0},
      {"no continuation", "\xC3(", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t cp = 0;
    // For a refused sequence only the length counts; what is left in cp is not checked.
    EXPECT_EQ(DecodeUtf8(c.text, 0, cp), c.length) << c.name;
    if (c.length > 0) {
      EXPECT_EQ(cp, c.cp) << c.name;
    }
  }
  // A sequence in the middle is bounded by the text, not by its own bytes.
  char32_t cp = 0;
  // The view ends after 'a' F0 9F 98, so the last byte, 80, lies in memory but outside the text.
  EXPECT_EQ(DecodeUtf8(std::string_view("a\xF0\x9F\x98\x80", 4), 1, cp), 0u);
}

TEST(Utf8, EveryLengthEncodesAndDecodesBack) {
  // These include both sides of each change in length: 7F takes one byte, 80 and 7FF two, 800
  // three, 10000 four.
  for (char32_t cp : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000',
                      U'\U0001F600', U'\U0010FFFF'}) {
    std::string text = "x";
    AppendUtf8(text, cp);
    char32_t back = 0;
    ASSERT_EQ(DecodeUtf8(text, 1, back), text.size() - 1) << static_cast<uint32_t>(cp);
    EXPECT_EQ(back, cp);
  }
}

}  // namespace
}  // namespace qx
