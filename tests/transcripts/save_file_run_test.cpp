// ABSP and s in whole runs: the save dialogue on the console and the bytes of
// the save files it leaves. The selection comes from a history file that a
// hand-over run left (state 5), documents 5 and 6.
#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// Runs the save command on a small database and compares the dialogue and the bytes of the save
// file with expectations put together from these document texts, whose first line is the title.
// SaveDatabase makes the files, including a history file that already selects documents 5 and 6,
// and Save turns a list of typed lines into one run. The answers must match the questions one for
// one: one too many or too few shifts the lines behind it to other questions or to the prompt.
const std::string kD5 = "ERSTER\r\nText eins\r\n";
const std::string kD6 = "ZWEITER\r\nText zwei\r\n";
// The text fills one record exactly, which lets a test check that no record of mere fill is added
// behind it.
const std::string kD7 = std::string(126, 'A') + "\r\n";  // 128 bytes
// The separator has no line end of its own, so the next document's title follows it on the same
// line.
const std::string kSep = "-----";

// Content followed by the 0x1A fill of its last record.
Files SaveDatabase(uint8_t lineEndStyle = 0) {
  DatabaseOptions o;
  // With 0 the line ends that the save command adds are CR LF, with 3 they are a lone CR. The
  // documents' own CR LF stays as it is in both styles.
  o.system.lineEndStyle = lineEndStyle;
  o.documents = {{5, kD5}, {6, kD6}, {7, kD7}};
  Files files = MinimalDatabase(o);
  // ABSP without a number saves this selection. Document 7 is in the database but not selected, so
  // it has to be named as ABSP 7.
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}});
  return files;
}

// The typed lines, then BEENDEN unless the input is to end with them.
TranscriptResult Save(const Files& files, const std::vector<std::string>& typed,
                      bool inputEnds = false) {
  TranscriptCase c;
  c.files = files;
  for (const std::string& line : typed) c.input += line + "\n";
  // Without BEENDEN the input ends right behind the last typed line, which may be in the middle of
  // the dialogue.
  if (!inputEnds) c.input += "BEENDEN\n";
  return RunTranscript(c);
}

const std::string& kYesNo = kYesNoQuestion;
const std::string kNumberQuestion = Utf8(kSaveNumberQuestion);

TEST(SaveFileRun, DialogueInItsOrderAndTexts) {
  const TranscriptResult r =
      Save(SaveDatabase(), {"ABSP", "1", "J", "N", "N", "J", "Vorwort", "..."});
  const std::string dialogue =
      kNumberQuestion + "\nSollen die Dokumente durch STRICH getrennt werden?\n" + kYesNo +
      "\nSollen die Dokumententitel übersprungen werden?\n" + kYesNo +
      "\nSollen nur die Dokumententitel gespeichert werden?\n" + kYesNo + "\n" +
      "\nWollen Sie einen Text eingeben, der vor den anderen in der\n"
      "Speicherdatei als weiteres Dokument angelegt wird?\n" +
      kYesNo +
      "\nGewünschten Text eingeben. Verwenden Sie beliebig viele Zeilen.\n"
      "Eine Zeile, die mit drei Punkten beginnt, wird als Ende betrachtet\n";
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt) + dialogue + Utf8(kPrompt), r.output));
  EXPECT_EQ(r.exitStatus, 0);
  // The typed text arrives in capitals and the line of three dots is not stored. The leading text
  // counts as a document, so a separator also stands between it and the first saved one.
  ExpectFileBytes(r, "B/SAVE0001.QX0", FilledRecords("VORWORT\r\n" + kSep + kD5 + kSep + kD6));
}

TEST(SaveFileRun, BytesOfTheSaveFile) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    // An empty string means that no file exists before the run, except in the row whose name
    // starts with "empty file".
    std::string old;  // SAVE0001.QX0 before, if any
    std::string file;
    // The last two fields have defaults, so a row needs to give them only where it departs from
    // them.
    uint8_t lineEndStyle = 0;
    bool inputEnds = false;
  };
  // After the number come the answers on separation, skipping titles, titles alone and a leading
  // text. An existing file first asks whether to extend it and, after N, whether to delete it. J
  // to skipping titles drops the question on titles alone, so that row is one answer shorter. In
  // the first extended row 10 characters and 118 end marks make a full record of 128 bytes, and
  // the new text has to start behind the characters, not behind the marks.
  const std::vector<Case> cases = {
      {"new file, separation, two documents",
       {"ABSP", "1", "J", "N", "N", "N"},
       "",
       FilledRecords(kD5 + kSep + kD6)},
      {"extended: a line end behind text without one",
       {"ABSP", "1", "J", "J", "N", "N", "N"},
       "ALTER TEXT" + EndMarks(118),
       FilledRecords("ALTER TEXT\r\n" + kSep + kD5 + kSep + kD6)},
      {"extended: none behind a line end",
       {"ABSP", "1", "J", "J", "N", "N", "N"},
       FilledRecords("ALT\r\n"),
       FilledRecords("ALT\r\n" + kSep + kD5 + kSep + kD6)},
      {"separation and a leading text",
       {"ABSP", "1", "J", "N", "N", "J", "erste Zeile", "", "...Ende"},
       "",
       FilledRecords("ERSTE ZEILE\r\n\r\n" + kSep + kD5 + kSep + kD6)},
      {"leading text ended by the end of the input",
       {"ABSP", "1", "N", "N", "N", "J", "Zeile"},
       "",
       FilledRecords("ZEILE\r\n" + kD5 + kD6),
       0,
       true},
      {"only titles",
       {"ABSP", "1", "N", "N", "J", "N"},
       "",
       FilledRecords("ERSTER\r\nZWEITER\r\n")},
      {"titles skipped",
       {"ABSP", "1", "N", "J", "N"},
       "",
       FilledRecords("Text eins\r\nText zwei\r\n")},
      {"content of exactly 128 bytes", {"ABSP 7", "1", "N", "N", "N", "N"}, "", kD7},
      {"CR alone: one more CR behind the old text",
       {"ABSP 5", "1", "J", "N", "N", "N", "N"},
       FilledRecords("ALT\r"),
       FilledRecords("ALT\r\r" + kD5),
       3},
      {"CR alone: only titles end with CR",
       {"ABSP", "1", "N", "N", "J", "N"},
       "",
       FilledRecords("ERSTER\rZWEITER\r"),
       3},
      {"empty file extended like a new one",
       {"ABSP", "1", "J", "J", "N", "N", "N"},
       "",
       FilledRecords(kD5 + kSep + kD6)},
      {"partial last record extended behind its last byte",
       {"ABSP 5", "1", "J", "N", "N", "N", "N"},
       std::string(128, 'x') + "YZ",
       FilledRecords(std::string(128, 'x') + "YZ\r\n" + kD5)},
      {"existing file emptied",
       {"ABSP 6", "1", "N", "J", "N", "N", "N", "N"},
       FilledRecords("ALT\r\n"),
       FilledRecords(kD6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = SaveDatabase(c.lineEndStyle);
    // The row's name decides here because an empty old text cannot tell an empty file from a
    // missing one. Renaming that row would drop the question on extending, and its answers would
    // then go to the wrong questions.
    const bool existed = c.old.size() > 0 || std::string(c.name).starts_with("empty file");
    if (existed) files["B/SAVE0001.QX0"] = c.old;
    const TranscriptResult r = Save(files, c.typed, c.inputEnds);
    EXPECT_EQ(r.exitStatus, 0) << r.output;
    EXPECT_EQ(r.output.find("Fehler"), std::string::npos) << r.output;
    ExpectFileBytes(r, "B/SAVE0001.QX0", c.file);
  }
}

TEST(SaveFileRun, NumberAnswers) {
  struct Case {
    std::string answer;
    std::string file;  // the file saved into after the answer (and "5" after a wrong one)
    bool wrong;
  };
  // Leading zeros do not count towards the length: 01234 is taken as 1234 and 000009999 as 9999,
  // while 12345 is refused. An empty answer means number 0, and the file name is padded to four
  // digits.
  for (const Case& c :
       {Case{"", "B/SAVE0000.QX0", false}, Case{"7", "B/SAVE0007.QX0", false},
        Case{"12345", "B/SAVE0005.QX0", true}, Case{"01234", "B/SAVE1234.QX0", false},
        Case{"000009999", "B/SAVE9999.QX0", false}, Case{"1 2", "B/SAVE0005.QX0", true},
        Case{"1%2", "B/SAVE0012.QX0", false}}) {  // "%" is dropped as the line is read
    SCOPED_TRACE(c.answer);
    std::vector<std::string> typed = {"ABSP 5", c.answer};
    // A refused answer brings the number question again, and this line answers it.
    if (c.wrong) typed.push_back("5");
    for (const char* no : {"N", "N", "N", "N"}) typed.push_back(no);
    const TranscriptResult r = Save(SaveDatabase(), typed);
    EXPECT_EQ(r.output.find("Falsche Nummer\n") != std::string::npos, c.wrong);
    std::vector<std::string> saves;
    for (const std::string& f : r.Files()) {
      if (f.starts_with("B/SAVE")) saves.push_back(f);
    }
    // Exactly one save file may exist, so a refused answer must not leave one of its own.
    EXPECT_EQ(saves, std::vector<std::string>{c.file});
    ExpectFileBytes(r, c.file, FilledRecords(kD5));
  }
}

TEST(SaveFileRun, ExistingFileRefusedTwiceThenAnotherNumber) {
  Files files = SaveDatabase();
  files["B/SAVE0003.QX0"] = FilledRecords("ALT\r\n");
  // Number 3 is offered twice, each time with N to extending and N to deleting, before 4 names a
  // new file. The last four answers belong to the usual questions.
  const TranscriptResult r =
      Save(files, {"ABSP 6", "3", "N", "N", "3", "N", "N", "4", "N", "N", "N", "N"});
  const std::string refused = "\nB:SAVE0003.QX0 existiert. Soll sie erweitert werden?\n" + kYesNo +
                              "\nB:SAVE0003.QX0 enthält alte Daten. Soll sie gelöscht werden?\n" +
                              kYesNo + "\nAndere Nummer wählen\n";
  // The search covers one unbroken stretch of output, so the number question must return directly
  // after each refusal and nothing may come between.
  EXPECT_NE(r.output.find(kNumberQuestion + refused + kNumberQuestion + refused + kNumberQuestion +
                          "\nSollen die Dokumente durch"),
            std::string::npos)
      << r.output;
  ExpectFileBytes(r, "B/SAVE0003.QX0", FilledRecords("ALT\r\n"));
  ExpectFileBytes(r, "B/SAVE0004.QX0", FilledRecords(kD6));
}

// "s" with a number that names no document ends before the dialogue; the
// number question at an ended input ends the command without a file.
TEST(SaveFileRun, CommandsThatEndWithoutAFile) {
  struct Case {
    std::vector<std::string> typed;
    std::string shown;
  };
  // The database holds documents 5, 6 and 7, so neither 4 nor 99 exists. A value that is no number
  // gets its own message before the same ending.
  for (const Case& c : {Case{{"ABSP 4"}, "Dokument nicht gefunden\n"},
                        Case{{"ABSP 99"}, "Dokument nicht gefunden\n"},
                        Case{{"ABSP X"}, "Unbekannter Wert\nDokument nicht gefunden\n"}}) {
    SCOPED_TRACE(c.typed[0]);
    const TranscriptResult r = Save(SaveDatabase(), c.typed);
    EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt) + c.shown + Utf8(kPrompt), r.output));
    for (const std::string& f : r.Files()) EXPECT_FALSE(f.starts_with("B/SAVE")) << f;
  }
  TranscriptCase ended;
  ended.files = SaveDatabase();
  ended.input = "ABSP\nX\n";
  const TranscriptResult r = RunTranscript(ended);
  // The second number question meets the end of the input and gives up the command. The prompt
  // after it meets the same end and closes the run normally, hence exit status 0.
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt) + kNumberQuestion + "Falsche Nummer\n" +
                           kNumberQuestion + Utf8(kPrompt),
                       r.output));
  EXPECT_EQ(r.exitStatus, 0);
  for (const std::string& f : r.Files()) EXPECT_FALSE(f.starts_with("B/SAVE")) << f;
}

}  // namespace
}  // namespace qxtest
