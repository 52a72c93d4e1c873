/*
 * Checks the parser that turns a fault plan, one directive a line, into the rules and disk-full
 * settings of a FaultPlan. One test reads a plan with each kind of directive and the other feeds
 * in malformed lines.
 */
#include "platform/fault_file_system.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

FaultPlan Parse(const std::string& text) {
  FaultPlan plan;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
  EXPECT_TRUE(ParseFaultPlan(text, plan, error)) << error;
  return plan;
}

TEST(FaultPlanParser, ReadsEveryDirective) {
  const FaultPlan plan = Parse(
      "# a comment line\n"
      "fail open QXSYS.COM\n"
      "fail read b:doc.qx0 #3 status 1   # trailing comment\n"
      "fail write * #2 always\n"
      "fail any\n"
      "\n"
      "diskfull 4 status 28\n");
  // The comment, the blank line and diskfull add no rule; diskfull fills two fields of the plan
  // itself.
  ASSERT_EQ(plan.rules.size(), 4u);
  EXPECT_EQ(plan.rules[0].op, FaultOp::kOpen);
  EXPECT_EQ(plan.rules[0].file, "QXSYS.COM");
  EXPECT_EQ(plan.rules[0].nth, 1);
  EXPECT_EQ(plan.rules[0].status, 0);
  EXPECT_FALSE(plan.rules[0].always);
  EXPECT_EQ(plan.rules[1].op, FaultOp::kRead);
  EXPECT_EQ(plan.rules[1].file, "b:doc.qx0");
  EXPECT_EQ(plan.rules[1].nth, 3);
  EXPECT_EQ(plan.rules[1].status, 1);
  // The file name "*" is stored as an empty name.
  EXPECT_EQ(plan.rules[2].file, "");
  EXPECT_EQ(plan.rules[2].nth, 2);
  EXPECT_TRUE(plan.rules[2].always);
  EXPECT_EQ(plan.rules[3].op, FaultOp::kAny);
  EXPECT_EQ(plan.diskFullAfterWrites, 4);
  EXPECT_EQ(plan.diskFullStatus, 28);
}

TEST(FaultPlanParser, RejectsBadLinesNamingThem) {
  // Counts start at 1, and a status must lie between 1 and 65535.
  const char* bad[] = {"explode",
                       "fail",
                       "fail jump",
                       "fail read X Y",
                       "fail read #0",
                       "fail read status",
                       "fail read status 0",
                       "fail read status 65536",
                       "diskfull",
                       "diskfull x",
                       "diskfull 2 status",
                       "diskfull 2 extra"};
  for (const char* line : bad) {
    FaultPlan plan;
    std::string error;
    EXPECT_FALSE(ParseFaultPlan(std::string("fail open A\n") + line, plan, error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
  }
}

}  // namespace
}  // namespace qx
