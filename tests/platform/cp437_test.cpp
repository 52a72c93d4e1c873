#include "platform/cp437.h"

#include <gtest/gtest.h>

#include "platform/utf8_to_cp437.h"

namespace qx {
namespace {

TEST(Cp437, EveryHighByteSurvivesTheRoundTrip) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = Cp437ToUtf8(one);
    EXPECT_GE(utf8.size(), 2u) << b;
    EXPECT_EQ(Utf8ToCp437(utf8), one) << b;
  }
}

// Plain bytes go over in runs: wherever high bytes stand in a text of any
// length, the text converts as its characters one by one do.
TEST(Cp437, HighBytesAnywhereConvertAsSingleCharacters) {
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t first = 0; first < length; ++first) {
      for (size_t gap : {size_t{0}, size_t{1}, size_t{7}, size_t{9}}) {
        std::string text(length, 'a');
        text[first] = '\x94';
        if (first + gap + 1 < length) text[first + gap + 1] = '\xE1';
        std::string expected;
        for (char c : text) expected += Cp437ToUtf8(std::string(1, c));
        std::string appended = "x";
        AppendCp437AsUtf8(appended, text);
        EXPECT_EQ(appended, "x" + expected) << length << " " << first << " " << gap;
      }
    }
  }
}

TEST(Cp437, KnownCharacters) {
  EXPECT_EQ(Cp437ToUtf8("\x94"), "\xC3\xB6");  // ö
  EXPECT_EQ(Cp437ToUtf8("\xE1"), "\xC3\x9F");  // ß
  EXPECT_EQ(Utf8ToCp437("l\xC3\xB6schen"), "l\x94schen");
  EXPECT_EQ(Cp437ToUtf8("ABC\t"), "ABC\t");
}

TEST(Cp437, UnknownCharactersAreDroppedAndBadBytesKept) {
  EXPECT_EQ(Utf8ToCp437("A\xE2\x82\xAC"
                        "B"),
            "AB");  // the euro sign is not there
  EXPECT_EQ(Utf8ToCp437("A\x94"
                        "B"),
            "A\x94"
            "B");                          // lone byte: taken as is
  EXPECT_EQ(Utf8ToCp437("\xC3"), "\xC3");  // cut sequence
}

}  // namespace
}  // namespace qx
