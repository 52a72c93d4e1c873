/*
 * Tests one turn of the command loop and then the loop itself. LoopBench sets up a control record
 * with a known selection; Prepare reads a typed line and runs PrepareCommand on it, so that
 * refusals and changes to the resume position can be checked without a handler. The later tests
 * give RunCommandLoop a queue of typed lines and check the output, the command code left at the
 * end and how many lines remain unread.
 */
#include "run/command_loop.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "run/command_reader.h"
#include "run/help_screen.h"
#include "storage/file_checks.h"
#include "support/run_bench.h"

namespace qxtest {
namespace {

const std::string kFindenFirst = "Der Befehl FINDEN muss zuerst ausgef\x81hrt werden\n";
// The literal is split after \x81 because a hex escape takes in every hex digit that follows, and
// the b and e of the next word are such digits.
const std::string kIndexFirst =
    "Der Suchindex muss zuerst \x81"
    "berarbeitet werden \n";
const std::string kReminder = "Die einzigen m\x94glichen Kommandos sind HILFE und BEENDEN\n\n";

// A bench whose control record holds a selection from record 3, two records
// long, with a resume position elsewhere.
struct LoopBench : RunBench {
  // The resume position, record 4 at offset 10, and document 77 differ from what a reset gives,
  // record 3 at offset 0 and no document, so a reset shows in each field.
  explicit LoopBench(uint8_t state, std::vector<std::string> typed = {})
      : RunBench(std::move(typed), LowerCase()) {
    qx::ResetControlRecord(run.history.control);
    qx::SetState(run.history.control, state);
    qx::SetCurrentStep(run.history.control, {3, 2});
    qx::SetHandedOverDocument(run.history.control, 77);
    qx::SetResumeRecord(run.history.control, 4);
    qx::SetResumeOffset(run.history.control, 10);
  }
  // Static because its result is an argument to the base constructor, which runs before this
  // object's own members exist.
  static SystemOptions LowerCase() {
    SystemOptions o;
    o.keepLowerCase = true;
    return o;
  }
  // One turn of the loop without its handler.
  uint8_t Prepare(const std::string& line) {
    console.Type(line);
    qx::ReadCommand(run);
    // Drops what reading the line wrote, so that Output afterwards holds only the messages of
    // PrepareCommand.
    console.TakeOutput();
    qx::PrepareCommand(run);
    return run.command.commandCode;
  }
  // Record 3 is where the selection of the bench begins. One field that differs is enough to make
  // this false.
  bool ResumeReset() {
    return qx::GetHandedOverDocument(run.history.control) == 0 &&
           qx::GetResumeRecord(run.history.control) == 3 &&
           qx::GetResumeOffset(run.history.control) == 0;
  }
};

TEST(RequireSelection, FreshRunRefusesSelectionCommandsOnly) {
  for (const char* line : {"UND HAUS", "NICHT HAUS", "ODER HAUS", "ZEIGEN", "TITEL", "GESCH", "ENT",
                           "l\x94schen", "ABSP", "ver", "TITEL 3", "ENT 2"}) {
    SCOPED_TRACE(line);
    LoopBench b(qx::histfmt::kStateFresh);
    EXPECT_EQ(b.Prepare(line), qx::kCmdRefused);
    EXPECT_EQ(b.console.Output(), kFindenFirst);
  }
  // A number lets ZEIGEN, ABSP, ver and l\x94schen pass without a selection, while TITEL 3 and ENT
  // 2 above are still refused. The resume record stays at 4 for the commands that pass.
  for (const char* line : {"ZEIGEN 17", "ABSP 3", "ver 5", "l\x94schen 6", "INDEX A", "SYN EIN",
                           "HILFE", "FINDEN HAUS", "BEENDEN"}) {
    SCOPED_TRACE(line);
    LoopBench b(qx::histfmt::kStateFresh);
    EXPECT_NE(b.Prepare(line), qx::kCmdRefused);
    EXPECT_EQ(b.console.Output(), "");
    EXPECT_EQ(qx::GetResumeRecord(b.run.history.control), 4);
  }
}

TEST(RequireSelection, StatesWithoutASelection) {
  for (uint8_t state : {6, 7, 10, 12, 16, 18, 255}) {
    LoopBench b(state);
    EXPECT_EQ(b.Prepare("ZEIGEN"), qx::kCmdRefused) << int{state};
  }
  // GESCH needs a selection too, so getting its own code back shows that the state counts as
  // having one.
  for (uint8_t state : {0, 1, 2, 3, 4, 5, 8, 9, 11, 13, 14, 15}) {
    LoopBench b(state);
    EXPECT_EQ(b.Prepare("GESCH"), qx::kCmdGesch) << int{state};
  }
}

TEST(RequireSelection, WalksOfThisRunStartAtTheSelectionsBeginning) {
  // TITEL keeps its code with a line count, so it starts at the beginning too.
  for (const char* line : {"ZEIGEN", "TITEL", "TITEL 3", "ver", "l\x94schen", "ABSP"}) {
    SCOPED_TRACE(line);
    LoopBench b(1);
    b.Prepare(line);
    EXPECT_TRUE(b.ResumeReset());
  }
  // Refining steps, the history commands, a value and a resumed hand-over
  // keep the resume position.
  for (const char* line : {"UND HAUS", "GESCH", "ENT", "ZEIGEN 17", "ABSP 3"}) {
    SCOPED_TRACE(line);
    LoopBench b(1);
    b.Prepare(line);
    EXPECT_FALSE(b.ResumeReset());
  }
  // In state 5 the same commands that start at record 3 in state 1 go on from record 4, offset 10.
  for (const char* line : {"ZEIGEN", "ver"}) {
    SCOPED_TRACE(line);
    LoopBench b(5);
    EXPECT_NE(b.Prepare(line), qx::kCmdRefused);
    EXPECT_EQ(qx::GetResumeRecord(b.run.history.control), 4);
    EXPECT_EQ(qx::GetResumeOffset(b.run.history.control), 10);
  }
}

TEST(PrepareCommand, MissingValueIsTheOnlyRefusalOfItsTurn) {
  LoopBench b(qx::histfmt::kStateFresh);
  // UND would also be refused here for want of a selection, but only the message about the value
  // may appear.
  EXPECT_EQ(b.Prepare("UND -"), qx::kCmdRefused);
  EXPECT_EQ(b.console.Output(), "Zus\x84tzliche Angabe erforderlich\n");
}

TEST(PrepareCommand, RestrictedRunLetsOnlyHilfeAndBeendenThrough) {
  LoopBench b(qx::histfmt::kStateFresh);
  b.run.indexReworkNeeded = true;
  // A marker: HAUS has four characters, so extracting it would not leave a length of 3.
  b.run.command.value.length = 3;
  EXPECT_EQ(b.Prepare("FINDEN HAUS"), qx::kCmdRefused);
  EXPECT_EQ(b.console.TakeOutput(), kIndexFirst);
  EXPECT_EQ(b.run.command.value.length, 3) << "no value is extracted";
  // The value is missing as well, yet the index message comes out, so the restriction is checked
  // before the value.
  EXPECT_EQ(b.Prepare("FINDEN -"), qx::kCmdRefused);
  EXPECT_EQ(b.console.TakeOutput(), kIndexFirst);
  EXPECT_EQ(b.Prepare("HILFE"), qx::kCmdHilfe);
  EXPECT_EQ(b.Prepare("BEENDEN"), qx::kCmdBeenden);
  EXPECT_EQ(b.console.Output(), "");
}

// Gets the expected help text from a second bench with the same system settings, which leaves the
// console of the tested bench alone.
std::string HelpText(RunBench& b) {
  RunBench other;
  other.run.system = b.run.system;
  qx::ShowHelp(other.run);
  return other.console.Output();
}

// Every command runs its handler in its turn (s 3 and s 7 name no document);
// BEENDEN, which has none, ends the loop and leaves the rest unread.
TEST(RunCommandLoop, EachCommandRunsItsHandlerAndTheLoopEndsWithBeenden) {
  LoopBench b(qx::histfmt::kStateFresh, {"ABSP 3", "ABSP 7", "HILFE", "BEENDEN", "HILFE"});
  // The loop looks at the code before it reads a line, so a test must start from one that lets it
  // in; with kCmdBeenden it would return at once.
  b.run.command.commandCode = qx::kCmdHilfe;
  qx::RunCommandLoop(b.run);
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden);
  const std::string notFound = "Dokument nicht gefunden\n";
  EXPECT_EQ(b.console.Output(),
            kPrompt + notFound + kPrompt + notFound + kPrompt + HelpText(b) + kPrompt);
  EXPECT_EQ(b.console.LinesLeft(), 1u);
}

TEST(RunCommandLoop, RestrictedRunRemindsBeforeEveryPrompt) {
  LoopBench b(qx::histfmt::kStateFresh, {"FINDEN HAUS"});
  b.run.indexReworkNeeded = true;
  b.run.command.commandCode = qx::kCmdHilfe;
  qx::RunCommandLoop(b.run);
  // FINDEN is refused in the first turn. The second finds no more input, which ends the loop as
  // BEENDEN does, after one more reminder and prompt.
  EXPECT_EQ(b.console.Output(), kReminder + kPrompt + kIndexFirst + kReminder + kPrompt);
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden) << "ended input";
}

// Only the loop writes the refused code: a hand-over that its handler refuses
// leaves the loop going, and one that a reported failure ended keeps its
// code for the close of the run.
TEST(RunCommandLoop, RefusedHandOverGoesOnAndAFailedOneKeepsItsCode) {
  {
    LoopBench b(qx::histfmt::kStateFresh, {"ver 3", "BEENDEN"});
    b.run.command.commandCode = qx::kCmdHilfe;
    qx::RunCommandLoop(b.run);
    EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden);
    EXPECT_EQ(b.console.Output(), kPrompt + "Dokument nicht gefunden\n" + kPrompt);
    EXPECT_FALSE(b.run.fatal());
  }
  // The empty second line is there for the wait that follows the reported failure; without it the
  // count of lines left could not show that the wait took one.
  LoopBench b(qx::histfmt::kStateFresh, {"ver 5", ""});
  b.Lay(MinimalDatabase());
  b.InjectFaults("fail read B:DOC.QX0");
  qx::OpenExisting(b.run.storage, b.run.documents.doc, "B:DOC.QX0", 256);
  qx::OpenExisting(b.run.storage, b.run.documents.access, "B:ACCESS.QX0", 512);
  // With 5 as the highest number, document 5 is not turned away as not found, and the handler gets
  // as far as the read that fails.
  qx::SetHighestDocument(b.run.documents.accessHeader, 5);
  b.run.command.commandCode = qx::kCmdHilfe;
  qx::RunCommandLoop(b.run);
  EXPECT_TRUE(b.run.fatal());
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdV);
  EXPECT_EQ(b.console.LinesLeft(), 0u) << "the wait took the last line";
}

TEST(RunCommandLoop, DoesNotRunAfterAFailedStartOrAHandOver) {
  LoopBench fatal(qx::histfmt::kStateFresh, {"HILFE"});
  fatal.run.command.commandCode = qx::kCmdHilfe;
  // The code alone would let the loop run, so it is the flag that keeps it from starting.
  fatal.run.storage.fatalFlag = true;
  qx::RunCommandLoop(fatal.run);
  for (uint8_t code : {qx::kCmdVer, qx::kCmdV, qx::kCmdBeenden}) {
    LoopBench b(qx::histfmt::kStateFresh, {"HILFE"});
    b.run.command.commandCode = code;
    qx::RunCommandLoop(b.run);
    EXPECT_EQ(b.console.Output(), "") << int{code};
  }
  EXPECT_EQ(fatal.console.Output(), "");
  // The waiting line must stay unread, not merely unanswered.
  EXPECT_EQ(fatal.console.Reads(), 0);
}

}  // namespace
}  // namespace qxtest
