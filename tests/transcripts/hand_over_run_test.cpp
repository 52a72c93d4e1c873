// ver and v in whole runs, and the next start that stores the returned text:
// the work file, the change register, the history file, QX1.BAT and the
// replacement texts, byte for byte.
#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string kBatch = "QXEDIT B:WORK0.TXT\r\nQX0\r\n";
const std::string kStarted = Utf8(kBanner + kHelp + kPrompt);
const std::string kPromptUtf8 = Utf8(kPrompt);

DatabaseOptions Documents() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;  // "ver" and "v" stay lower case
  o.documents = {{5, "FUENF\r\nalt\r\n"}, {6, "SECHS\r\n"}, {7, "SIEBEN\r\n"}};
  return o;
}

// The files a run leaves, as the next run finds them (QX1.BAT is the suite's).
// The files a run left as the next run's layout, its batch file taken away.
Files Left(const TranscriptResult& r) {
  Files files = r.LeftFiles();
  files.erase("QX1.BAT");
  return files;
}

// The change register after hand-overs and returns: the database's, with
// these entries, slot 0 and last TERM.QX0 record.
const HandOverSlotBytes kFreed{0, 0, 2};  // a returned text clears the document only
HandOverSlotBytes HandedOver(uint16_t document) { return {document, 0, 2}; }

std::string Access(DatabaseOptions o, std::vector<AccessEntryBytes> entries,
                   HandOverSlotBytes slot0, uint16_t lastTerm = 0) {
  o.extraEntries = std::move(entries);
  o.slots[0] = slot0;
  std::string access = AccessFile(o);
  PutLE16At(access, 2, lastTerm);
  return access;
}

TEST(HandOverRun, WorkFileHoldsTheTextAsStored) {
  struct Case {
    const char* name;
    std::string text;  // document 5
    std::string work;
  };
  const std::string t300(300, 't');
  const std::string t256(256, 'u');
  for (const Case& c :
       {Case{"300 bytes", t300, t300 + EndMarks(84)}, Case{"256 bytes", t256, t256},
        Case{"a record ending early", "", FilledRecords("ERSTER TEIL\r\nZWEITER\r\n")}}) {
    SCOPED_TRACE(c.name);
    DatabaseOptions o = Documents();
    o.documents[0].text = c.text;
    Files files = MinimalDatabase(o);
    if (c.text.empty()) {
      // Document 5's chain: record 5, whose text ends early, then record 6.
      files["B/DOC.QX0"].replace(5 * 256, 256, TextRecord(1, 6, 5, "ERSTER TEIL\r\n"));
      files["B/DOC.QX0"].replace(6 * 256, 256, TextRecord(2, 0, 5, "ZWEITER\r\n"));
    }
    const TranscriptResult r = RunTranscript(files, "ver 5\n");
    EXPECT_TRUE(SameText(kStarted, r.output));
    EXPECT_EQ(r.exitStatus, 0);
    ExpectFileBytes(r, "B/WORK0.TXT", c.work);
    ExpectFileBytes(r, "QX1.BAT", kBatch);
    ExpectFileBytes(r, "B/ACCESS.QX0", Access(o, {}, HandedOver(5)));
    EXPECT_EQ(r.File("B/BOOL.QX0")[2], 6);
    EXPECT_EQ(r.Files(), (std::vector<std::string>{"B/ACCESS.QX0", "B/BOOL.QX0", "B/DOC.QX0",
                                                   "B/DUMMY1.QX0", "B/INV.QX0", "B/TERM.QX0",
                                                   "B/WORK0.TXT", "QX1.BAT", "QXSYS.COM"}));
  }
}

// A document that stands in a hand-over slot is refused with its number as
// its first record stores it; nothing is written and the run goes on.
TEST(HandOverRun, DocumentInASlotIsRefused) {
  struct Case {
    const char* name;
    std::string typed;
    size_t slot;
    std::string shown;
    bool stateSix = false;  // the run follows a numbered hand-over
  };
  for (const Case& c :
       {Case{"slot 3", "ver 5", 3, "Dokument 5\n"},
        Case{"the number the record stores", "ver 6", 1, "Dokument 5\n"},
        Case{"a work file that never came back", "ver 5", 0, "Dokument 5\n", true}}) {
    SCOPED_TRACE(c.name);
    DatabaseOptions o = Documents();
    o.slots[c.slot] = {5, 0, 2};
    Files files = MinimalDatabase(o);
    files["B/DOC.QX0"].replace(6 * 256, 256, TextRecord(1, 0, 5, "SECHS\r\n"));
    if (c.stateSix) {
      files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}});
      files["B/BOOL.QX0"][2] = 6;
    }
    const TranscriptResult r = RunTranscript(files, c.typed + "\nBEENDEN\n");
    EXPECT_TRUE(SameText(kStarted + c.shown + kPromptUtf8, r.output));
    ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
    EXPECT_FALSE(r.Exists("B/WORK0.TXT"));
    ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  }
}

TEST(HandOverRun, VerBehindTheLastDocumentHandsNothingOver) {
  Files files = MinimalDatabase(Documents());
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}}, 4);
  const TranscriptResult r = RunTranscript(files, "ver\nBEENDEN\n");
  EXPECT_TRUE(SameText(kStarted +
                           "Keine Dokumente mehr. Das letzte wurde angezeigt\n"
                           "Dokument nicht gefunden\n" +
                           kPromptUtf8,
                       r.output));
  EXPECT_EQ(r.exitStatus, 0);
  ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
  EXPECT_FALSE(r.Exists("B/WORK0.TXT"));
}

// The whole loop: ver hands over the first document of the selection; the
// text comes back edited; the next start stores it, the document reads as
// the new text, and ver goes on with the next document; the start after that
// stores the second text behind the first.
TEST(HandOverRun, TheWholeLoop) {
  const DatabaseOptions o = Documents();
  Files files = MinimalDatabase(o);
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6, 7}}});
  const TranscriptResult first = RunTranscript(files, "ver\n");
  EXPECT_EQ(first.exitStatus, 0);
  ExpectFileBytes(first, "QX1.BAT", kBatch);
  ExpectFileBytes(first, "B/WORK0.TXT", FilledRecords("FUENF\r\nalt\r\n"));
  ExpectFileBytes(first, "B/ACCESS.QX0", Access(o, {}, HandedOver(5)));
  const std::string history = first.File("B/BOOL.QX0");
  ASSERT_EQ(history.size(), 1024u);
  EXPECT_EQ(history.substr(0, 14),
            CarriedHistory({{1, "", {5, 6, 7}}}, 2).substr(0, 8) + LE16(5) + LE16(1) + LE16(2));

  Files edited = Left(first);
  edited["B/WORK0.TXT"] = FilledRecords("FUENF NEU\r\nneu\r\n");
  const TranscriptResult second =
      RunTranscript(edited, "ZEIGEN 5\nZEIGEN\nABSP 5\n1\nN\nN\nN\nN\nver\n");
  EXPECT_EQ(second.exitStatus, 0);
  // ZEIGEN 5 shows the new text; ZEIGEN goes on behind the document handed over.
  const std::string dashes = std::string(75, '-') + "\n";
  const std::string equals = std::string(75, '=') + "\n";
  EXPECT_TRUE(SameText(
      kStarted + Utf8("\n     5  FUENF NEU\n" + dashes + "neu\n" + kPrompt + "\n     6  SECHS\n" +
                      dashes + equals + "     7  SIEBEN\n" + dashes + kPrompt),
      second.output.substr(0, second.output.find("\nNummer der"))));
  const std::string stored = TextRecord(1, 0, 5, "FUENF NEU\r\nneu\r\n");
  ExpectFileBytes(second, "B/TERM.QX0", std::string(256, '\0') + stored);
  ExpectFileBytes(second, "B/DUMMY1.QX0",
                  std::string(256, '\0') + stored + std::string(3 * 256, '\0'));
  ExpectFileBytes(second, "B/ACCESS.QX0", Access(o, {{5, 1, 'C', 'U'}}, HandedOver(6), 1));
  ExpectFileBytes(second, "B/SAVE0001.QX0", FilledRecords("FUENF NEU\r\nneu\r\n"));
  ExpectFileBytes(second, "B/WORK0.TXT", FilledRecords("SECHS\r\n"));
  EXPECT_EQ(second.File("B/BOOL.QX0").substr(8, 6), LE16(6) + LE16(1) + LE16(4));

  edited = Left(second);
  edited["B/WORK0.TXT"] = "SECHS NEU\r\n";  // the read-back ends at the end of the file too
  const TranscriptResult third = RunTranscript(edited, "BEENDEN\n");
  EXPECT_TRUE(SameText(kStarted, third.output));
  ExpectFileBytes(third, "B/TERM.QX0",
                  std::string(256, '\0') + stored + TextRecord(1, 0, 6, "SECHS NEU\r\n"));
  ExpectFileBytes(third, "B/ACCESS.QX0",
                  Access(o, {{5, 1, 'C', 'U'}, {6, 2, 'C', 'U'}}, kFreed, 2));
  EXPECT_FALSE(third.Exists("B/WORK0.TXT"));
  EXPECT_FALSE(third.Exists("B/BOOL.QX0"));
  ExpectFileBytes(third, "QX1.BAT", kMenuBatch);
}

// A start after a hand-over whose storing of the returned text fails (the
// disk full, TERM.QX0 at its last record, a text longer than the records
// left) leaves the hand-over as it found it: the history file, the slot and
// the work file stay, so that the next start tries again and, once the
// cause is gone, stores the text.
TEST(HandOverRun, AFailedStoreKeepsTheHandOverForTheNextStart) {
  struct Case {
    const char* name;
    uint16_t lastTerm;
    std::string text;
    std::string plan;
    std::string report;
  };
  const std::string io = "Schreib/Lesefehler auf Datei: B:TERM.QX0";
  for (const Case& c : {Case{"disk full", 0, "FUENF NEU\r\n", "diskfull 0", io + " 101\n"},
                        Case{"TERM.QX0 at record 32767", 32767, "FUENF NEU\r\n", "", io + "   1\n"},
                        Case{"a text longer than the records left", 32765,
                             std::string(3 * 247 + 1, 'x'), "", io + "   1\n"}}) {
    SCOPED_TRACE(c.name);
    const DatabaseOptions o = Documents();
    Files files = MinimalDatabase(o);
    files["B/ACCESS.QX0"] = Access(o, {}, HandedOver(5), c.lastTerm);
    files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6, 7}}}, 2);
    files["B/DUMMY1.QX0"] = std::string(5 * 256, '\0');
    files["B/WORK0.TXT"] = FilledRecords(c.text);
    const TranscriptResult r = RunTranscript(files, "\n\n\n\n\n\n", c.plan);
    const std::string failed = Utf8(kBanner + c.report + kWait + kWait);
    if (c.plan.empty()) {
      EXPECT_TRUE(SameText(failed, r.output));
      ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    } else {
      // The full disk fails the writes of the close too.
      EXPECT_TRUE(r.output.starts_with(failed)) << r.output;
    }
    EXPECT_EQ(r.exitStatus, 1);
    for (const char* kept : {"B/BOOL.QX0", "B/ACCESS.QX0", "B/WORK0.TXT"}) {
      ExpectFileBytes(r, kept, files.at(kept));
    }

    const TranscriptResult next = RunTranscript(Left(r), c.plan.empty() ? "\n\n" : "BEENDEN\n");
    if (c.plan.empty()) {
      EXPECT_TRUE(SameText(r.output, next.output)) << "tried again";
      ExpectFileBytes(next, "B/BOOL.QX0", files.at("B/BOOL.QX0"));
      continue;
    }
    EXPECT_TRUE(SameText(kStarted, next.output));
    EXPECT_EQ(next.exitStatus, 0);
    ExpectFileBytes(next, "B/TERM.QX0",
                    std::string(256, '\0') + TextRecord(1, 0, 5, "FUENF NEU\r\n"));
    ExpectFileBytes(next, "B/ACCESS.QX0", Access(o, {{5, 1, 'C', 'U'}}, kFreed, 1));
    EXPECT_FALSE(next.Exists("B/WORK0.TXT"));
    EXPECT_FALSE(next.Exists("B/BOOL.QX0"));
  }
}

// A fatal error inside ver: the run returns to the main menu, the history
// goes, and the slot stays free, because it is taken only once the work file
// and the history's record are in place; a work file whose name could leave
// the drive fails before anything is written. The next run can hand the
// document over.
TEST(HandOverRun, FatalErrorInsideVerLeavesNoHandOver) {
  struct Case {
    const char* name;
    std::string extension, plan, report;
  };
  for (const Case& c :
       {Case{"work file cannot be created", "T/X", "",
             "Fehler beim Öffnen der Datei: B:WORK0.T/X 255\n"},
        Case{"work file name leaves the drive", "../x", "",
             "Fehler beim Öffnen der Datei: B:WORK0.../x 255\n"},
        Case{"work file cannot take its name", "TXT", "fail rename",
             "Fehler beim Öffnen der Datei: B:WORK0.TXT 255\n"},
        Case{"a record of the text cannot be read", "TXT", "fail read B:DOC.QX0 #3",
             "Schreib/Lesefehler auf Datei: B:DOC.QX0 100\n"},
        Case{"the history's record cannot be written", "TXT", "fail write B:BOOL.QX0",
             "Schreib/Lesefehler auf Datei: B:BOOL.QX0 101\n"},
        Case{"the slot cannot be written", "TXT", "fail write B:ACCESS.QX0",
             "Schreib/Lesefehler auf Datei: B:ACCESS.QX0 101\n"}}) {
    SCOPED_TRACE(c.name);
    DatabaseOptions o = Documents();
    o.system.workFileExtension = c.extension;
    o.documents[0].text = std::string(300, 't');  // two records
    Files files = MinimalDatabase(o);
    files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6, 7}}});
    const TranscriptResult r = RunTranscript(files, "ver\n\n", c.plan);
    EXPECT_TRUE(SameText(kStarted + c.report + Utf8(kWait), r.output));
    EXPECT_EQ(r.exitStatus, 1);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
    for (const std::string& f : r.Files()) EXPECT_FALSE(f.ends_with("$")) << f;
    EXPECT_EQ(r.Files().size(), c.plan.starts_with("fail write") ? 8u : 7u)
        << "no file beside the database's, QX1.BAT and a complete work file";

    const TranscriptResult next = RunTranscript(Left(r), "FINDEN FUENF\nver 5\n\n");
    EXPECT_EQ(next.output.find("Dokument 5\n"), std::string::npos) << next.output;
    if (c.extension == "TXT") {
      EXPECT_EQ(next.exitStatus, 0) << next.output;
      ExpectFileBytes(next, "QX1.BAT", kBatch);
      ExpectFileBytes(next, "B/ACCESS.QX0", Access(o, {}, HandedOver(5)));
    }
  }
}

}  // namespace
}  // namespace qxtest
