/*
 * Checks how PushStep moves the control record from one search step to the next. Each test resets
 * the record, pushes steps in order and reads the history table and the current step back through
 * the getters, so the record numbers are plain figures with no list behind them.
 */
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
  ResetControlRecord(run.history.control);
  // The arguments after the command are the step's first record and its record count. FINDEN
  // stores no entry; UND then saves (1, 2) as entry 1 and ODER saves (3, 1) as entry 2, which
  // leaves (4, 5) current.
  PushStep(run.history.control, kCmdFinden, 1, 2);
  PushStep(run.history.control, kCmdUnd, 3, 1);
  PushStep(run.history.control, kCmdOder, 4, 5);
  EXPECT_EQ(GetHistoryCount(run.history.control), 2);
  EXPECT_EQ(GetHistoryEntry(run.history.control, 1).first, 1);
  EXPECT_EQ(GetHistoryEntry(run.history.control, 1).records, 2);
  EXPECT_EQ(GetHistoryEntry(run.history.control, 2).first, 3);
  EXPECT_EQ(GetHistoryEntry(run.history.control, 2).records, 1);
  EXPECT_EQ(GetCurrentFirst(run.history.control), 4);
  EXPECT_EQ(GetCurrentCount(run.history.control), 5);
  EXPECT_EQ(GetState(run.history.control), kCmdOder);

  PushStep(run.history.control, kCmdFinden, 1, 3);
  EXPECT_EQ(GetHistoryCount(run.history.control), 0);
  EXPECT_EQ(GetCurrentFirst(run.history.control), 1);
  EXPECT_EQ(GetCurrentCount(run.history.control), 3);
  EXPECT_EQ(GetState(run.history.control), kCmdFinden);
}

TEST(PushStep, FullHistoryDropsItsOldestEntryAndTheRunGoesOn) {
  HistoryBench bench;
  qx::Run& run = bench.run;
  ResetControlRecord(run.history.control);
  PushStep(run.history.control, kCmdFinden, 1, 1);
  // These 124 refining steps save selections 1 to 124 and fill the table; step 125 is current and
  // takes no entry yet.
  for (uint16_t step = 2; step <= 125; ++step) PushStep(run.history.control, kCmdNicht, step, 1);
  ASSERT_EQ(GetHistoryCount(run.history.control), 124);
  ASSERT_EQ(GetHistoryEntry(run.history.control, 1).first, 1);

  PushStep(run.history.control, kCmdUnd, 126, 7);  // the 125th earlier step
  EXPECT_FALSE(run.fatal());
  EXPECT_EQ(GetHistoryCount(run.history.control), 124);
  // The entries have moved down one place: entry 1 now holds 2, and entry 124 holds 125, the
  // selection just refined.
  for (int entry = 1; entry <= 124; ++entry) {
    EXPECT_EQ(GetHistoryEntry(run.history.control, entry).first, entry + 1) << entry;
  }
  EXPECT_EQ(GetCurrentFirst(run.history.control), 126);
  EXPECT_EQ(GetCurrentCount(run.history.control), 7);
  EXPECT_EQ(GetState(run.history.control), kCmdUnd);
  EXPECT_EQ(run.history.control.bytes[511], 0);  // the table ends before the last byte
  EXPECT_EQ(bench.console.Output(), "");
}

}  // namespace
}  // namespace qx
