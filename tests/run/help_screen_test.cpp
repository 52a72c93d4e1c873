/*
 * Compares the whole help screen with the expected text and then checks its column layout line by
 * line.
 */
#include "run/help_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/dialogue_texts.h"
#include "support/run_bench.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

TEST(ShowHelp, ScreenClearTextThenTheTwentyTwoLines) {
  SystemOptions options;
  options.screenClearText = "\x1B[2J";
  RunBench b({}, options);
  qx::ShowHelp(b.run);
  EXPECT_TRUE(SameText("\x1B[2J" + kHelp, b.console.Output()));
  // Every description starts in column 21, right behind a blank.
  std::istringstream lines(b.console.Output().substr(4));
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The first two lines, blank lines and lines of at most 20 characters have no description to
    // check. Index 19 is column 20, the blank in front of it.
    if (number >= 3 && line.size() > 20 && line.find_first_not_of(' ') != std::string::npos) {
      EXPECT_EQ(line[19], ' ') << number;
      EXPECT_NE(line[20], ' ') << number;
    }
  }
  EXPECT_EQ(number, 22);
}

}  // namespace
}  // namespace qxtest
