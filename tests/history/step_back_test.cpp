#include "history/step_back.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history/step_history.h"
#include "history_bench.h"

namespace qx {
namespace {

using qxtest::HistoryBench;

// FINDEN, UND, ODER, NICHT: one record each, at records 1 to 4; history 3.
struct ChainBench : HistoryBench {
  ChainBench() : HistoryBench({""}) {
    OpenHistoryFile(run.storage, run.history, "B:BOOL.QX0");
    for (const uint8_t command : {kCmdFinden, kCmdUnd, kCmdOder, kCmdNicht}) Step(command);
  }
  StepListWritten Step(uint8_t command) {
    const StepListWritten w = Write(command, "W" + std::to_string(command), qxtest::Documents(3));
    PushStep(run.history.control, command, w.first, w.records);
    return w;
  }
  ControlRecord& control() { return run.history.control; }
};

TEST(StepBack, ValuesAndWhatTheyRestore) {
  struct Case {
    std::string value;
    std::string shown;
    uint16_t currentFirst;  // record of the current step afterwards
    uint8_t historyCount;
  };
  const std::string kMax = "Maximalzahl der Schritte ist 3\n";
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
    StepBack(b.run.storage, b.run.history, SearchValueOf(c.value));
    EXPECT_EQ(b.console.TakeOutput(), c.shown);
    EXPECT_EQ(GetCurrentFirst(b.control()), c.currentFirst);
    EXPECT_EQ(GetCurrentCount(b.control()), 1);
    EXPECT_EQ(GetHistoryCount(b.control()), c.historyCount);
    const bool bad = c.shown.starts_with("Unbekannter");
    const uint8_t commandOf[] = {0, kCmdFinden, kCmdUnd, kCmdOder, kCmdNicht};
    EXPECT_EQ(GetState(b.control()), bad ? 9 : commandOf[c.currentFirst]);
    EXPECT_FALSE(b.run.fatal());
  }
}

// The step after ENT lies behind the restored one, over the dropped steps.
TEST(StepBack, NextStepIsWrittenOverTheDroppedSteps) {
  ChainBench b;
  const qxtest::Record dropped4 = b.ReadBack(4);
  StepBack(b.run.storage, b.run.history, SearchValueOf("2"));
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
  for (const StepRef step : {StepRef{0, 1}, StepRef{5, 0}, StepRef{40000, 1}}) {
    SCOPED_TRACE(step.first);
    ChainBench b;
    SetCurrentStep(b.control(), step);
    RefreshState(b.run.storage, b.run.history);
    EXPECT_TRUE(b.run.fatal());
    EXPECT_EQ(b.console.TakeOutput(), qxtest::IoReport("  30"));
  }
}

}  // namespace
}  // namespace qx
