#include "qxdb/text/text_lines.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

TEST(TextLines, EveryLineEndAndTheMark) {
  const std::vector<std::string> lines = {"a", "b", "", "c", "d"};
  EXPECT_EQ(SplitLines("a\nb\n\nc\nd"), lines);
  EXPECT_EQ(SplitLines("a\r\nb\r\n\r\nc\r\nd\r\n"), lines);
  EXPECT_EQ(SplitLines("a\rb\r\rc\rd\r"), lines) << "old Mac line ends";
  EXPECT_EQ(SplitLines("\xEF\xBB\xBF"
                       "a\rb\n\r\nc\r\nd"),
            lines);
}

// The search goes eight bytes at a time, so the line end is put at every
// place of two such words, behind bytes that differ from CR and LF in one
// bit (\x0C, \x0E, \x0B, *) or in the high bit (\x8A, \x8D).
TEST(TextLines, FindLineEndAtEveryPlaceOfAWord) {
  for (const char* filler : {"x", "\x0C", "\x0E", "\x0B", "*", "\x8A", "\x8D"}) {
    for (char end : {'\r', '\n'}) {
      for (size_t at = 0; at < 17; ++at) {
        std::string text(20, filler[0]);
        text[at] = end;
        text[at + 2] = end;
        for (size_t from = 0; from <= at; ++from) {
          EXPECT_EQ(FindLineEnd(text, from), at) << int{filler[0]} << " " << at << " " << from;
        }
        EXPECT_EQ(FindLineEnd(text, at + 1), at + 2);
        EXPECT_EQ(FindLineEnd(text.substr(0, at), 0), std::string::npos);
      }
    }
  }
  EXPECT_EQ(FindLineEnd("", 0), std::string::npos);
  EXPECT_EQ(FindLineEnd("ab", 5), std::string::npos);
}

TEST(TextLines, ItemsAreTrimmedAndEmptyOnesLeftOut) {
  const std::vector<std::string> items = {"a b", "c", "d"};
  EXPECT_EQ(SplitItems(" a b ;\tc\r\n;;  ; d", ";"), items);
  EXPECT_EQ(SplitItems("a b,c;d", ",;"), std::vector<std::string>({"a b", "c", "d"}));
  EXPECT_TRUE(SplitItems(" ; \t;", ";").empty());
  EXPECT_TRUE(SplitItems("", ";").empty());
}

}  // namespace
}  // namespace qxdb
