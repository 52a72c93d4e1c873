// Black-box dialogues of ZEIGEN, z and TITEL: whole runs of the program on
// crafted databases with a selection carried over from a run that ended with
// "ver". Expected texts are code page 437, compared as the UTF-8 the console
// shows.
#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string kDashes = std::string(75, '-') + "\n";
const std::string kEquals = std::string(75, '=') + "\n";
const std::string kNotFound = "\nDokument nicht gefunden\n";
const std::string& kQuestion = kPagingQuestion;
const std::string kLong = std::string(300, 'x');

// Documents 5 to 9: 6 has a replacement text in TERM.QX0 whose entry says
// deleted, 7 has a second record (at record 10, the highest document number),
// 8 is empty and 9's last line has no line end.
DatabaseOptions Documents() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  o.documents = {{5, "FUENF\r\nZeile eins\r\nZeile zwei\r\nZeile drei\r\n"},
                 {6, "SECHS\r\nalt\r\n"},
                 {7, "SIEBEN\r\n" + kLong + "\r\n"},
                 {8, ""},
                 {9, "OHNE ENDE\r\nletzte Zeile"}};
  o.replacements = {{6, "SECHS NEU\r\nneu eins\r\nneu zwei\r\nneu drei\r\n"}};
  o.highestDocument = 10;
  return o;
}

Files WithSelection(const DatabaseOptions& o, uint16_t resumeOffset = 0) {
  Files files = MinimalDatabase(o);
  files["B/ACCESS.QX0"][512 + 6] = 'D';  // the replacement text's entry
  files["B/BOOL.QX0"] = CarriedHistory({{1, "DOK", {5, 6, 7, 8, 9}}}, resumeOffset);
  return files;
}

TEST(DisplayDialogue, TitelAloneShowsTheTitlesFromDocQx0) {
  const std::string shown = DialogueAfterStartUp(WithSelection(Documents()), "TITEL\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + "\n     5  FUENF\n     6  SECHS\n     7  SIEBEN\n     8  \n" +
                            "     9  OHNE ENDE\n" + kPrompt),
                       shown));
}

// Exactly 22 lines: no question, since it comes before a 23rd line only.
TEST(DisplayDialogue, TitelWithLinesShowsTheCurrentTextsUpToThatMany) {
  const std::string shown = DialogueAfterStartUp(WithSelection(Documents()), "TITEL 2\n");
  EXPECT_TRUE(
      SameText(Utf8(kPrompt + "\n     5  FUENF\n" + kDashes + "Zeile eins\nZeile zwei\n" + kEquals +
                    "     6  SECHS NEU\n" + kDashes + "neu eins\nneu zwei\n" + kEquals +
                    "     7  SIEBEN\n" + kDashes + kLong + "\n" + kEquals + "     8  \n" + kEquals +
                    "     9  OHNE ENDE\n" + kDashes + "letzte Zeile\n" + kPrompt),
               shown));
}

const std::string kAllDocuments =
    "\n     5  FUENF\n" + kDashes + "Zeile eins\nZeile zwei\nZeile drei\n" + kEquals +
    "     6  SECHS NEU\n" + kDashes + "neu eins\nneu zwei\nneu drei\n" + kEquals +
    "     7  SIEBEN\n" + kDashes + kLong + "\n" + kEquals + "     8  \n" + kEquals +
    "     9  OHNE ENDE\n";

// Line 23 is document 9's rule under the title.
TEST(DisplayDialogue, ZeigenShowsTheSelectionWithAQuestionBeforeLine23) {
  struct Case {
    std::string answer;
    std::string rest;
  };
  for (const Case& c : {Case{"N", kQuestion + "\n" + kDashes + "letzte Zeile\n"},
                        Case{"", kQuestion + "\n" + kDashes + "letzte Zeile\n"},
                        // The table keeps lower case, so "ja" is no.
                        Case{"ja", kQuestion + "\n" + kDashes + "letzte Zeile\n"},
                        Case{"J", kQuestion}, Case{"JA", kQuestion}}) {
    SCOPED_TRACE(c.answer);
    const std::string shown =
        DialogueAfterStartUp(WithSelection(Documents()), "ZEIGEN\n" + c.answer + "\nBEENDEN\n");
    EXPECT_TRUE(SameText(Utf8(kPrompt + kAllDocuments + c.rest + kPrompt), shown));
  }
}

// After "ver" the selection is shown from the document behind the one handed
// over; TITEL starts at the first whatever the resume position.
TEST(DisplayDialogue, ZeigenStartsAtTheResumePosition) {
  const std::string shown =
      DialogueAfterStartUp(WithSelection(Documents(), 8), "ZEIGEN\nTITEL\nZEIGEN\n");
  const std::string fromNine = "\n     9  OHNE ENDE\n" + kDashes + "letzte Zeile\n";
  EXPECT_TRUE(SameText(Utf8(kPrompt + fromNine + kPrompt +
                            "\n     5  FUENF\n     6  SECHS\n     7  SIEBEN\n     8  \n" +
                            "     9  OHNE ENDE\n" + kPrompt + fromNine + kPrompt),
                       shown));
  const std::string past = DialogueAfterStartUp(WithSelection(Documents(), 10), "ZEIGEN\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kNotFound + kPrompt), past));
}

TEST(DisplayDialogue, NumberedDocuments) {
  struct Case {
    std::string typed;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"z 5", "\n     5  FUENF\n" + kDashes + "Zeile eins\nZeile zwei\nZeile drei\n"},
      {"ZEIGEN 0006", "\n     6  SECHS NEU\n" + kDashes + "neu eins\nneu zwei\nneu drei\n"},
      {"z 8", "\n     8  \n"},
      {"z 9", "\n     9  OHNE ENDE\n" + kDashes + "letzte Zeile\n"},
      {"z 4", kNotFound},
      {"z 0", kNotFound},
      {"z", kNotFound},
      {"z 10", kNotFound},  // the second record of document 7
      {"z 11", kNotFound},  // above the highest document
      {"z ABC", "\nUnbekannter Wert\nDokument nicht gefunden\n"},
      {"z 32760", "\nUnbekannter Wert\nDokument nicht gefunden\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // No selection is needed: the run starts without a history file.
    Files files = MinimalDatabase(Documents());
    EXPECT_TRUE(
        SameText(Utf8(kPrompt + c.shown + kPrompt), DialogueAfterStartUp(files, c.typed + "\n")));
  }
}

TEST(DisplayDialogue, TitleSkipCount) {
  struct Case {
    uint16_t skip;
    std::string shown;
  };
  // The text has 13 characters.
  for (const Case& c : {Case{2, "ENF\n" + kDashes + "eins\n"}, Case{11, "\n" + kDashes},
                        Case{13, "\n"}, Case{14, "\n"}, Case{300, "\n"}}) {
    SCOPED_TRACE(c.skip);
    DatabaseOptions o = Documents();
    o.documents[0].text = "FUENF\r\neins\r\n";
    o.system.titleSkipCount = c.skip;
    EXPECT_TRUE(SameText(Utf8(kPrompt + "\n     5  " + c.shown + kPrompt),
                         DialogueAfterStartUp(MinimalDatabase(o), "z 5\n")));
  }
}

// Text lines t1 to t60 of one document: t5 has 81 columns and t30 ten tabs
// and a letter, which the tabs put into column 81; each takes two lines.
// The number line and the rule are lines 1 and 2.
TEST(DisplayDialogue, LongLinesAndTabsCountAsTwoLinesForPaging) {
  auto line = [](int k) {
    if (k == 5) return std::string(81, 'w');
    if (k == 30) return std::string(10, '\t') + "x";
    return "t" + std::to_string(k);
  };
  DatabaseOptions o = Documents();
  o.documents[0].text = "LANG\r\n";
  for (int k = 1; k <= 60; ++k) o.documents[0].text += line(k) + "\r\n";
  std::string expected = "\n     5  LANG\n" + kDashes;
  for (int k = 1; k <= 60; ++k) {
    if (k == 20 || k == 42) expected += kQuestion + "\n";
    expected += line(k) + "\n";
  }
  EXPECT_TRUE(SameText(Utf8(kPrompt + expected + kPrompt),
                       DialogueAfterStartUp(MinimalDatabase(o), "z 5\nN\nN\n")));
}

}  // namespace
}  // namespace qxtest
