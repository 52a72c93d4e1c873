/*
 * Pins down the matching of a word against a keyword list: the result is the keyword's position
 * counted from 1, -1 if none fits and 0 if several do. Only the text up to the first blank counts,
 * and case matters.
 */
#include "run/keyword_match.h"

#include <gtest/gtest.h>

#include <string>

#include "run/command_table.h"

namespace qx {
namespace {

struct MatchCase {
  std::string text;
  int expected;
};

TEST(MatchKeyword, CommandKeywordsByAnyBeginning) {
  // A word may be shorter than its keyword but not longer, so HILF gives 17 and HILFEN gives -1.
  // "ve" is enough for 5, while "v" fits more than one keyword and gives 0, as does the empty
  // text.
  const MatchCase cases[] = {
      {"F", 1},
      {"FI", 1},
      {"FIND", 1},
      {"FINDEN", 1},
      {"FINDENX", -1},
      {"FINDEN HAUS", 1},
      {"U", 2},
      {"N", 3},
      {"O", 4},
      {"ver", 5},
      {"ve", 5},
      {"v", 0},
      {"z", 7},
      {"Z", 8},
      {"ZEIGEN 17", 8},
      {"l\x94schen", 9},
      {"l\x94", 9},
      {"l", 0},
      {"A", 11},
      {"ABSP", 11},
      {"s", 0},
      {"T", 13},
      {"E", 14},
      {"G", 15},
      {"I", 16},
      {"H", 17},
      {"HILF", 17},
      {"HILFEN", -1},
      {"B", 18},
      {"S", 19},
      {"ABSPEICHERN", -1},
      {"GESCHICHTE", -1},
      {"ENTFERNEN", -1},
      {"SYNONYME", -1},
      {"finden", -1},
      {"", 0},
      {"V", -1},
      {"L\x94SCHEN", -1},
      {"lo", -1},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchCommandKeyword(c.text), c.expected) << "'" << c.text << "'";
  }
}

TEST(MatchKeyword, OtherLists) {
  constexpr std::string_view kOnOff[] = {"EIN", "AUS"};
  EXPECT_EQ(MatchKeyword("E", kOnOff), 1);
  EXPECT_EQ(MatchKeyword("AUS", kOnOff), 2);
  EXPECT_EQ(MatchKeyword("AUSX", kOnOff), -1);
  EXPECT_EQ(MatchKeyword("", kOnOff), 0);
  // With no keywords even the empty text has nothing to begin, so the result is -1 and not 0.
  EXPECT_EQ(MatchKeyword("EIN", std::span<const std::string_view>{}), -1);
  // Two equal keywords: a match of both is ambiguous, like the two "s".
  constexpr std::string_view kTwice[] = {"X", "X"};
  EXPECT_EQ(MatchKeyword("X", kTwice), 0);
}

}  // namespace
}  // namespace qx
