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

}  // namespace
}  // namespace qxdb
