/*
 * Plays typed answers through the dialogue that prepares a save file and checks the questions
 * printed, the settings left in the writer and the file itself. The dialogue asks for a number
 * until a usable file results, then for the options and, if wanted, for a leading text.
 * DialogueBench keeps the console, the system record and the writer together for one run.
 * FinishSaveFile has to follow a successful run before the content is compared, because it
 * completes the last record.
 */
#include "export/save_dialogue.h"

#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {
namespace {

const std::string& kNumberQuestion = kSaveNumberQuestion;
const std::string& kYesNo = kYesNoQuestion;
// The options as asked when each answer is no, including the question for titles only. Umlauts are
// single bytes such as 0x81; the literal is split behind the escape because the next letter, b,
// would be read as another hex digit.
const std::string kOptions = "\nSollen die Dokumente durch STRICH getrennt werden?\n" + kYesNo +
                             "\nSollen die Dokumententitel \x81"
                             "bersprungen werden?\n" +
                             kYesNo + "\nSollen nur die Dokumententitel gespeichert werden?\n" +
                             kYesNo + "\n" +
                             "\nWollen Sie einen Text eingeben, der vor den anderen in der\n"
                             "Speicherdatei als weiteres Dokument angelegt wird?\n" +
                             kYesNo;

TEST(PutSaveFileNumber, LastFourDigitsWithLeadingZeros) {
  struct Case {
    const char* answer;
    bool ok;
    const char* name;  // when ok
  };
  // Only leading zeros may go beyond four digits: 01234 becomes 1234, while 12345 and 10000 are
  // refused rather than cut. An empty answer counts as 0000. Blanks, letters and the wildcard *
  // are refused, so none of them gets into a file name.
  for (const Case& c : {Case{"", true, "B:SAVE0000.QX0"}, Case{"7", true, "B:SAVE0007.QX0"},
                        Case{"12345", false, ""}, Case{"01234", true, "B:SAVE1234.QX0"},
                        Case{"000009999", true, "B:SAVE9999.QX0"}, Case{"1 2", false, ""},
                        Case{"9999", true, "B:SAVE9999.QX0"}, Case{"10000", false, ""},
                        Case{"A1", false, ""}, Case{"1*", false, ""}}) {
    SCOPED_TRACE(c.answer);
    std::string name = qx::SaveFileName('B', '0');
    EXPECT_EQ(qx::PutSaveFileNumber(c.answer, name), c.ok);
    if (c.ok) {
      EXPECT_EQ(name, c.name);
    }
  }
}

struct DialogueBench : StorageBench {
  explicit DialogueBench(std::vector<std::string> typed)
      : StorageBench(std::move(typed)), w(system) {
    dir.MakeDirectory("B");
  }
  bool Run() { return qx::RunSaveDialogue(st, system, 'B', '0', w); }
  // Has to stand before w, which is constructed from it; members are initialised in the order of
  // their declaration.
  qx::SystemRecord system = DecodedSystem();
  qx::SaveWriter w;
};

TEST(SaveDialogue, ExistingFileRefusedTwiceThenAnotherNumber) {
  // The first 3 meets the old file, and N and NEIN decline extending and deleting it. 0003 names
  // the same file, and two empty lines decline again. 1 2 is no number, and 4 is a new file. The
  // three J answer separation, skipping titles and the leading text, so JA is already a line of
  // that text.
  DialogueBench b({"3", "N", "NEIN", "0003", "", "", "1 2", "4", "J", "J", "J", "JA"});
  b.dir.Write("B/SAVE0003.QX0", "ALT");
  ASSERT_TRUE(b.Run());
  const std::string refused =
      "\nB:SAVE0003.QX0 existiert. Soll sie erweitert werden?\n" + kYesNo +
      "\nB:SAVE0003.QX0 enth\x84lt alte Daten. Soll sie gel\x94scht werden?\n" + kYesNo +
      "\nAndere Nummer w\x84hlen\n";
  const std::string asked =
      kNumberQuestion + refused + kNumberQuestion + refused + kNumberQuestion + "Falsche Nummer\n" +
      kNumberQuestion +
      // a new file: no question whether it exists
      "\nSollen die Dokumente durch STRICH getrennt werden?\n" + kYesNo +
      "\nSollen die Dokumententitel \x81"
      "bersprungen werden?\n" +
      kYesNo +
      // titles skipped: the question for titles only is not asked
      "\n\nWollen Sie einen Text eingeben, der vor den anderen in der\n"
      "Speicherdatei als weiteres Dokument angelegt wird?\n" +
      kYesNo + "\nGew\x81nschten Text eingeben. Verwenden Sie beliebig viele Zeilen.\n" +
      "Eine Zeile, die mit drei Punkten beginnt, wird als Ende betrachtet\n";
  EXPECT_EQ(b.console.Output(), asked);
  EXPECT_EQ(b.w.file.name, "B:SAVE0004.QX0");
  EXPECT_TRUE(b.w.file.open);
  EXPECT_TRUE(b.w.separate);
  EXPECT_TRUE(b.w.skipTitles);
  EXPECT_FALSE(b.w.onlyTitles);
  EXPECT_EQ(b.dir.Read("B/SAVE0003.QX0"), "ALT");
}

// The leading text: normalised lines with their line ends, up to a line that
// begins with "..." or the end of the input. With separation, nothing stands
// in front of the first item of a new file.
TEST(SaveDialogue, LeadingTextEndsAtThreeFullStopsOrTheEndOfTheInput) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  // In the first case the line ...x ends the text and mehr is never used. Two full stops alone are
  // still text, while four begin with three and end it. The last case has no end line and stops
  // with the input.
  for (const Case& c :
       {Case{{"Vorwort", "", "  zwei   Worte ", "...x", "mehr"}, "VORWORT\r\n\r\nZWEI WORTE\r\n"},
        Case{{"..", "...."}, "..\r\n"}, Case{{"eine Zeile"}, "EINE ZEILE\r\n"}}) {
    // File number 1, separation yes, skipping titles no, titles only no, leading text yes.
    std::vector<std::string> typed = {"1", "J", "N", "N", "J"};
    typed.insert(typed.end(), c.lines.begin(), c.lines.end());
    DialogueBench b(typed);
    ASSERT_TRUE(b.Run());
    EXPECT_TRUE(b.w.stop);
    qx::FinishSaveFile(b.st, b.w);
    EXPECT_EQ(b.dir.Read("B/SAVE0001.QX0"), c.text + std::string(128 - c.text.size(), '\x1A'));
  }
}

// The question for the number would ask for ever once nobody types: the
// command ends without a file. Every other question takes the end as no.
TEST(SaveDialogue, EndedInputEndsTheQuestionForTheNumber) {
  // No input and X give no number. 2 names the existing file, and the ended input declines both
  // extending and deleting it, so the number is asked for again. Only 1 leads to an open file.
  for (const std::vector<std::string>& typed : {std::vector<std::string>{}, {"X"}, {"2"}, {"1"}}) {
    SCOPED_TRACE(typed.size());
    DialogueBench b(typed);
    b.dir.Write("B/SAVE0002.QX0", "ALT");
    const bool open = b.Run();
    EXPECT_EQ(open, typed.size() == 1 && typed[0] == "1");
    if (open) {
      EXPECT_TRUE(b.console.Output().ends_with(kOptions)) << b.console.Output();
      EXPECT_FALSE(b.w.separate);
      qx::FinishSaveFile(b.st, b.w);
      // Nothing was put, so no record is written and the file stays at 0 bytes instead of holding
      // 128 fill bytes.
      EXPECT_EQ(b.dir.Read("B/SAVE0001.QX0"), "");
    } else {
      EXPECT_TRUE(b.console.Output().ends_with(kNumberQuestion));
      EXPECT_FALSE(b.dir.Exists("B/SAVE0001.QX0"));
    }
    EXPECT_EQ(b.dir.Read("B/SAVE0002.QX0"), "ALT");
    EXPECT_FALSE(b.st.fatalFlag);
  }
}

TEST(SaveDialogue, FileThatCannotBeCreatedEndsTheCommand) {
  // The empty line is there for the wait that follows the fatal report.
  DialogueBench b({"5", ""});
  b.InjectFaults("fail create");
  EXPECT_FALSE(b.Run());
  EXPECT_TRUE(b.st.fatalFlag);
  EXPECT_EQ(b.console.Output(), kNumberQuestion +
                                    "Fehler beim \x99"
                                    "ffnen der Datei: B:SAVE0005.QX0 255\n" +
                                    kWait);
}

}  // namespace
}  // namespace qxtest
