/*
 * Checks the history as a stack of earlier selections: PushStep saves the current one, StepBack
 * returns to one of them, and RefreshState reads the command of the current step from its list
 * record. The first two tests use the control record alone. The later ones need real list records,
 * so ChainBench writes four steps, and each case takes a fresh bench because StepBack changes the
 * control record.
 */
#include "history/step_stack.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history_bench.h"

namespace qx {
namespace {

using qxtest::HistoryBench;

TEST(PushStep, RefiningStepsPushTheSelectionTheyRefineAndFindenEmptiesTheHistory) {
  HistoryBench bench;
  ResetControlRecord(bench.history.control);
  PushStep(bench.history.control, kCmdFinden, 1, 2);
  PushStep(bench.history.control, kCmdUnd, 3, 1);
  PushStep(bench.history.control, kCmdOder, 4, 5);
  EXPECT_EQ(GetHistoryCount(bench.history.control), 2);
  EXPECT_EQ(GetHistoryEntry(bench.history.control, 1).first, 1);
  EXPECT_EQ(GetHistoryEntry(bench.history.control, 1).records, 2);
  EXPECT_EQ(GetHistoryEntry(bench.history.control, 2).first, 3);
  EXPECT_EQ(GetHistoryEntry(bench.history.control, 2).records, 1);
  EXPECT_EQ(GetCurrentFirst(bench.history.control), 4);
  EXPECT_EQ(GetCurrentCount(bench.history.control), 5);
  EXPECT_EQ(GetState(bench.history.control), kCmdOder);

  // FINDEN begins a new selection, so both saved entries go and the current one is replaced
  // without being saved.
  PushStep(bench.history.control, kCmdFinden, 1, 3);
  EXPECT_EQ(GetHistoryCount(bench.history.control), 0);
  EXPECT_EQ(GetCurrentFirst(bench.history.control), 1);
  EXPECT_EQ(GetCurrentCount(bench.history.control), 3);
  EXPECT_EQ(GetState(bench.history.control), kCmdFinden);
}

TEST(PushStep, FullHistoryDropsItsOldestEntryAndTheRunGoesOn) {
  HistoryBench bench;
  ResetControlRecord(bench.history.control);
  PushStep(bench.history.control, kCmdFinden, 1, 1);
  for (uint16_t step = 2; step <= 125; ++step) PushStep(bench.history.control, kCmdNicht, step, 1);
  ASSERT_EQ(GetHistoryCount(bench.history.control), 124);
  ASSERT_EQ(GetHistoryEntry(bench.history.control, 1).first, 1);

  // Saving selection 125 needs a place in the full table, so selection 1 is lost; this is silent,
  // with no message and no fatal flag.
  PushStep(bench.history.control, kCmdUnd, 126, 7);  // the 125th earlier step
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(GetHistoryCount(bench.history.control), 124);
  for (int entry = 1; entry <= 124; ++entry) {
    EXPECT_EQ(GetHistoryEntry(bench.history.control, entry).first, entry + 1) << entry;
  }
  EXPECT_EQ(GetCurrentFirst(bench.history.control), 126);
  EXPECT_EQ(GetCurrentCount(bench.history.control), 7);
  EXPECT_EQ(GetState(bench.history.control), kCmdUnd);
  EXPECT_EQ(bench.history.control.bytes[511], 0);  // the table ends before the last byte
  EXPECT_EQ(bench.console.Output(), "");
}

// FINDEN, UND, ODER, NICHT: one record each, at records 1 to 4; history 3.
struct ChainBench : HistoryBench {
  ChainBench() : HistoryBench({""}) {
    OpenHistoryFile(st, history, "B:BOOL.QX0");
    // FINDEN has to come first: it starts at record 1 and saves nothing, so four steps leave three
    // history entries.
    for (const uint8_t command : {kCmdFinden, kCmdUnd, kCmdOder, kCmdNicht}) Step(command);
  }
  StepListWritten Step(uint8_t command) {
    // The list is written first, because its place follows from the step that is still current;
    // PushStep then makes the new list current. In the other order the list would be placed behind
    // itself.
    const StepListWritten w = Write(command, "W" + std::to_string(command), qxtest::Documents(3));
    PushStep(history.control, command, w.first, w.records);
    return w;
  }
  ControlRecord& control() { return history.control; }
};

TEST(StepBack, ValuesAndWhatTheyRestore) {
  struct Case {
    std::string value;
    std::string shown;
    uint16_t currentFirst;  // record of the current step afterwards
    uint8_t historyCount;
  };
  const std::string kMax = "Maximalzahl der Schritte ist 3\n";
  // Going back n steps makes record 4 - n current and leaves 3 - n entries: "2" gives record 2 and
  // one entry. An empty value counts as 1, and leading zeros do not matter. A number above 3 moves
  // nothing and shows the maximum.
  const std::vector<Case> cases = {
      {"", "", 3, 2},
      {"1", "", 3, 2},
      {"0", "", 4, 3},
      {"2", "", 2, 1},
      {"3", "", 1, 0},
      {"003", "", 1, 0},
      {"4", kMax, 4, 3},
      {"24", kMax, 4, 3},
      {"239", kMax, 4, 3},
      {"240", kMax, 4, 3},
      {"2400", kMax, 4, 3},
      {"99999", kMax, 4, 3},
      {"X", "Unbekannter Wert\n", 4, 3},
      {"1A", "Unbekannter Wert\n", 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ChainBench b;
    SetState(b.control(), 9);  // shows whether the state was read afresh
    StepBack(b.st, b.history, SearchValueOf(c.value));
    EXPECT_EQ(b.console.TakeOutput(), c.shown);
    EXPECT_EQ(GetCurrentFirst(b.control()), c.currentFirst);
    EXPECT_EQ(GetCurrentCount(b.control()), 1);
    EXPECT_EQ(GetHistoryCount(b.control()), c.historyCount);
    const bool bad = c.shown.starts_with("Unbekannter");
    const uint8_t commandOf[] = {0, kCmdFinden, kCmdUnd, kCmdOder, kCmdNicht};
    // Only a value that is no number leaves the state at 9. "0" and a number that is too large
    // move nothing either, yet the state is still read from record 4 and becomes NICHT.
    EXPECT_EQ(GetState(b.control()), bad ? 9 : commandOf[c.currentFirst]);
    EXPECT_FALSE(b.st.fatalFlag);
  }
}

// The step after ENT lies behind the restored one, over the dropped steps.
TEST(StepBack, NextStepIsWrittenOverTheDroppedSteps) {
  ChainBench b;
  const qxtest::Record dropped4 = b.ReadBack(4);
  StepBack(b.st, b.history, SearchValueOf("2"));
  // Two steps back leave record 2 current with one entry. The new step saves that selection as
  // entry 2 and goes to record 3, over the old ODER list.
  const StepListWritten w = b.Step(kCmdOder);
  EXPECT_EQ(w.first, 3);
  EXPECT_EQ(GetHistoryCount(b.control()), 2);
  EXPECT_EQ(GetHistoryEntry(b.control(), 2).first, 2);
  EXPECT_EQ(GetCurrentFirst(b.control()), 3);
  EXPECT_EQ(b.ReadBack(3)[11], kCmdOder);
  EXPECT_EQ(b.ReadBack(4), dropped4) << "records behind the new list stay";
}

// A current step that would read the control record or lie beyond the
// record numbers is corruption, not a read.
TEST(RefreshState, StepOutsideTheListRecordsIsCorruption) {
  // Record 0 is the control record, a count of 0 names no record at all, and 40000 is above the
  // highest record number, 32767.
  for (const StepRef step : {StepRef{0, 1}, StepRef{5, 0}, StepRef{40000, 1}}) {
    SCOPED_TRACE(step.first);
    ChainBench b;
    SetCurrentStep(b.control(), step);
    RefreshState(b.st, b.history);
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(b.console.TakeOutput(), qxtest::IoReport("  30"));
  }
}

}  // namespace
}  // namespace qx
