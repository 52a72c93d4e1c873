// Black-box dialogues of GESCH and ENT on a database from the tool's builder,
// with a history of FINDEN, UND and ODER carried over from a run that ended
// with "ver".
#include <gtest/gtest.h>

#include "support/dialogue_texts.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string kHead = "   Nr   Kommando  Suchkriterium       Anzahl der Dokumente\n\n";

// FINDEN HAUS: 5, 7; UND SEE: 5; ODER with a 20-character value: 5, 6.
// The resume position stands on the second document of the current step.
Files ThreeSteps() {
  Files files = BuiltDatabase();
  files["B/BOOL.QX0"] = CarriedHistory(
      {{1, "HAUS", {5, 7}}, {2, "SEE", {5}}, {4, "BAHNHOFSTADTGARTEN12", {5, 6}}}, 2);
  return files;
}

const std::string kStepFinden = "     2  Finde     HAUS                    2\n";
const std::string kStepUnd = "     1  Und       SEE                     1\n";
// A 20-character value keeps one blank before the count.
const std::string kStepOder = "     0  Oder      BAHNHOFSTADTGARTEN12    2\n";

TEST(HistoryDialogue, GeschListsTheStepsWithTheirCounts) {
  EXPECT_TRUE(SameText(Utf8(kPrompt + kHead + kStepFinden + kStepUnd + kStepOder + kPrompt),
                       DialogueAfterStartUp(ThreeSteps(), "GESCH\n")));
}

TEST(HistoryDialogue, EntTwoReturnsToTheFindenSelection) {
  const std::string shown = DialogueAfterStartUp(ThreeSteps(), "ENT 2\nGESCH\nTITEL\nENT\n");
  EXPECT_TRUE(
      SameText(Utf8(kPrompt + kPrompt + kHead + "     0  Finde     HAUS" + std::string(17, ' ') +
                    "   2\n" + kPrompt + "\n     5  Haus am See\n     7  Der Garten\n" + kPrompt +
                    "Maximalzahl der Schritte ist 0\n" + kPrompt),
               shown));
}

TEST(HistoryDialogue, EntOneStepAtATime) {
  const std::string shown = DialogueAfterStartUp(ThreeSteps(), "ENT\nGESCH\nENT 1\nGESCH\n");
  EXPECT_TRUE(SameText(
      Utf8(kPrompt + kPrompt + kHead + "     1  Finde     HAUS" + std::string(17, ' ') + "   2\n" +
           "     0  Und       SEE" + std::string(18, ' ') + "   1\n" + kPrompt + kPrompt + kHead +
           "     0  Finde     HAUS" + std::string(17, ' ') + "   2\n" + kPrompt),
      shown));
}

TEST(HistoryDialogue, EntBeyondTheHistoryOrWithABadValueKeepsTheSelection) {
  struct Case {
    const char* typed;
    std::string shown;
  };
  for (const Case& c : {Case{"ENT 3", "Maximalzahl der Schritte ist 2\n"},
                        Case{"ENT 240", "Maximalzahl der Schritte ist 2\n"},
                        Case{"ENT 65535", "Maximalzahl der Schritte ist 2\n"},
                        Case{"ENT X", "Unbekannter Wert\n"}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(SameText(
        Utf8(kPrompt + c.shown + kPrompt + kHead + kStepFinden + kStepUnd + kStepOder + kPrompt),
        DialogueAfterStartUp(ThreeSteps(), std::string(c.typed) + "\nGESCH\n")));
  }
}

// The carried state 5 keeps the resume position for ZEIGEN; ENT 0 reads the
// step's own command as the state, after which ZEIGEN starts at the first
// document.
TEST(HistoryDialogue, EntZeroOnlyReadsTheStateAfresh) {
  const std::string bahnhof = "\n     6  Bahnhof der Stadt\n" + std::string(75, '-') + "\nText\n";
  const std::string haus = "\n     5  Haus am See\n" + std::string(75, '-') + "\nText\n" +
                           std::string(75, '=') + "\n     6  Bahnhof der Stadt\n" +
                           std::string(75, '-') + "\nText\n";
  EXPECT_TRUE(SameText(Utf8(kPrompt + bahnhof + kPrompt + kPrompt + kHead + kStepFinden + kStepUnd +
                            kStepOder + kPrompt + haus + kPrompt),
                       DialogueAfterStartUp(ThreeSteps(), "ZEIGEN\nENT 0\nGESCH\nZEIGEN\n")));
}

// The steps of this run, made by the search: GESCH after FINDEN, UND and
// ODER; ENT 2 back to the FINDEN selection; the next step is written right
// behind it, over the dropped UND step's record, as GESCH then reads it.
TEST(HistoryDialogue, StepsOfThisRunAndANewStepAfterEnt) {
  const std::string found = " Dokument(e) erf\x81llt(en) alle Bedingungen\n";
  const std::string shown =
      DialogueAfterStartUp(BuiltDatabase(),
                           "FINDEN HAUS\nUND SEE\nODER STADT\nGESCH\nENT 2\nUND GARTEN\n"
                           "GESCH\nTITEL\n");
  EXPECT_TRUE(SameText(
      Utf8(kPrompt + "   HAUS (2)\n2" + found + kPrompt + "   SEE (1)\n1" + found + kPrompt +
           "   STADT (1)\n2" + found + kPrompt + kHead + kStepFinden + kStepUnd +
           "     0  Oder      STADT" + std::string(16, ' ') + "   2\n" + kPrompt + kPrompt +
           "   GARTEN (1)\n1" + found + kPrompt + kHead + "     1  Finde     HAUS" +
           std::string(17, ' ') + "   2\n" + "     0  Und       GARTEN" + std::string(15, ' ') +
           "   1\n" + kPrompt + "\n     7  Der Garten\n" + kPrompt),
      shown));
}

}  // namespace
}  // namespace qxtest
