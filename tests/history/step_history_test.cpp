#include "history/step_history.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history_bench.h"

namespace qx {
namespace {

using qxtest::HistoryBench;

TEST(PushStep, RefiningStepsPushTheSelectionTheyRefineAndFindenEmptiesTheHistory) {
  HistoryBench bench;
  qx::Run& run = bench.run;
  ResetControlRecord(run);
  PushStep(run, kCmdFinden, 1, 2);
  PushStep(run, kCmdUnd, 3, 1);
  PushStep(run, kCmdOder, 4, 5);
  EXPECT_EQ(GetHistoryCount(run), 2);
  EXPECT_EQ(GetHistoryEntry(run, 1).first, 1);
  EXPECT_EQ(GetHistoryEntry(run, 1).records, 2);
  EXPECT_EQ(GetHistoryEntry(run, 2).first, 3);
  EXPECT_EQ(GetHistoryEntry(run, 2).records, 1);
  EXPECT_EQ(GetCurrentFirst(run), 4);
  EXPECT_EQ(GetCurrentCount(run), 5);
  EXPECT_EQ(GetState(run), kCmdOder);

  PushStep(run, kCmdFinden, 1, 3);
  EXPECT_EQ(GetHistoryCount(run), 0);
  EXPECT_EQ(GetCurrentFirst(run), 1);
  EXPECT_EQ(GetCurrentCount(run), 3);
  EXPECT_EQ(GetState(run), kCmdFinden);
}

TEST(PushStep, FullHistoryDropsItsOldestEntryAndTheRunGoesOn) {
  HistoryBench bench;
  qx::Run& run = bench.run;
  ResetControlRecord(run);
  PushStep(run, kCmdFinden, 1, 1);
  for (uint16_t step = 2; step <= 125; ++step) PushStep(run, kCmdNicht, step, 1);
  ASSERT_EQ(GetHistoryCount(run), 124);
  ASSERT_EQ(GetHistoryEntry(run, 1).first, 1);

  PushStep(run, kCmdUnd, 126, 7);  // the 125th earlier step
  EXPECT_FALSE(run.fatal());
  EXPECT_EQ(GetHistoryCount(run), 124);
  for (int entry = 1; entry <= 124; ++entry) {
    EXPECT_EQ(GetHistoryEntry(run, entry).first, entry + 1) << entry;
  }
  EXPECT_EQ(GetCurrentFirst(run), 126);
  EXPECT_EQ(GetCurrentCount(run), 7);
  EXPECT_EQ(GetState(run), kCmdUnd);
  EXPECT_EQ(run.history.control[511], 0);  // the table ends before the last byte
  EXPECT_EQ(bench.console.Output(), "");
}

}  // namespace
}  // namespace qx
