#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"

#include <gtest/gtest.h>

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
