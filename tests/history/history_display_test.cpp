/*
 * Checks the text ShowHistory prints for steps stored in BOOL.QX0. Step writes a document list to
 * the file and pushes it into the control record in memory; ShowHistory then goes from the oldest
 * history entry to the current step and reads the list records for value and count. Shown takes
 * the output away, so it returns what was printed since the last call.
 */
#include "history/history_display.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history/step_stack.h"
#include "history_bench.h"

namespace qx {
namespace {

using qxtest::HistoryBench;

const std::string kHead = "   Nr   Kommando  Suchkriterium       Anzahl der Dokumente\n\n";

struct ListBench : HistoryBench {
  // Faults go in before the open, so their counts include its calls. The empty typed line answers
  // the wait that ends an error report.
  explicit ListBench(const std::string& faultPlan = "") : HistoryBench({""}) {
    if (!faultPlan.empty()) InjectFaults(faultPlan);
    OpenHistoryFile(st, history, "B:BOOL.QX0");
  }
  void Step(uint8_t command, const std::string& value, int documents) {
    const StepListWritten w = Write(command, value, qxtest::Documents(documents));
    PushStep(history.control, command, w.first, w.records);
  }
  std::string Shown() {
    ShowHistory(st, history, system);
    return console.TakeOutput();
  }
};

// The number counts back from the current step, which is 0, and is the value StepBack needs to
// restore that step.
TEST(ShowHistory, OneLinePerStepOldestFirst) {
  ListBench b;
  b.Step(kCmdFinden, "HAUS*", 300);  // two records; the last one carries the total
  b.Step(kCmdUnd, "ABCDEFGHIJKLMNOPQRST", 12);
  b.Step(kCmdNicht, "", 1);
  b.Step(kCmdOder, "SEE", 10000);
  EXPECT_EQ(b.Shown(), kHead +
                           "     3  Finde     HAUS*                 300\n"
                           "     2  Und       ABCDEFGHIJKLMNOPQRST   12\n"
                           "     1  Nicht     " +
                           std::string(21, ' ') + "   1\n" +
                           "     0  Oder      SEE                  10000\n");
}

// A step whose command is no search step loses its six command columns.
TEST(ShowHistory, OtherCommandCodesWriteNoWord) {
  ListBench b;
  b.Step(kCmdFinden, "HAUS", 2);
  b.Patch(1, [](qxtest::Record& r) { r[11] = 7; });
  EXPECT_EQ(b.Shown(), kHead + "     0      HAUS                    2\n");
}

TEST(ShowHistory, StopsAtAFailedRead) {
  // The first read fetches the record of A, whose line is already out when the second read fails.
  ListBench b("fail read B:BOOL.QX0 #2");
  b.Step(kCmdFinden, "A", 2);
  b.Step(kCmdUnd, "B", 2);
  b.Step(kCmdOder, "C", 2);
  EXPECT_EQ(b.Shown(),
            kHead + "     2  Finde     A                       2\n" + qxtest::IoReport(" 100"));
  EXPECT_TRUE(b.st.fatalFlag);
}

TEST(ShowHistory, StepOutsideTheListRecordsIsCorruption) {
  // The last record is first + count - 1: 0, the control record, for {1, 0} and {0, 1}, and 32768,
  // past the highest number, for {32767, 2}.
  for (const StepRef step : {StepRef{1, 0}, StepRef{0, 1}, StepRef{32767, 2}}) {
    SCOPED_TRACE(step.first);
    ListBench b;
    b.Step(kCmdFinden, "A", 2);
    b.Step(kCmdUnd, "B", 2);
    SetHistoryEntry(b.history.control, 1, step);
    EXPECT_EQ(b.Shown(), kHead + qxtest::IoReport("  30"));
  }
}

TEST(ShowHistory, ClearsTheScreenFirst) {
  ListBench b;
  b.Step(kCmdFinden, "A", 1);
  b.system.screenClearText = "\x1B[2J";
  EXPECT_EQ(b.Shown(), "\x1B[2J" + kHead + "     0  Finde     A                       1\n");
}

}  // namespace
}  // namespace qx
