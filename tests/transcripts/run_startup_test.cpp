// Whole runs from start-up to the exit batch file.
#include <gtest/gtest.h>

#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// Runs the whole program on a prepared set of files with typed input and checks the console text,
// the exit status and the files left behind. The tests start from BuiltDatabase(), some damage
// that copy before the run by erasing a file or setting a state, and RunTranscript returns the
// result they compare. A run that ends from the prompt has to give exit status 0 and one stopped
// during start-up 1, yet QX1.BAT must hold the menu batch either way. This list is in sorted order
// because Files() is compared with it element by element.
const std::vector<std::string> kAllFiles = {
    "B/ACCESS.QX0", "B/DOC.QX0", "B/DUMMY1.QX0", "B/INV.QX0", "B/TERM.QX0", "QX1.BAT", "QXSYS.COM"};

TEST(RunStartup, FirstRunCreatesTheMissingFilesAndBeendenLeavesNoHistory) {
  TranscriptCase c;
  c.files = BuiltDatabase();
  c.input = "BEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt), r.output));
  EXPECT_EQ(r.exitStatus, 0);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  ExpectFileBytes(r, "B/DUMMY1.QX0", std::string(1280, '\0'));
  // The whole list is compared, so a leftover history file fails the test and so does an
  // additional file.
  EXPECT_EQ(r.Files(), kAllFiles) << "B:BOOL.QX0 is deleted";
  // The header records go back as they were read.
  for (const char* rel : {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0"}) {
    ExpectFileBytes(r, rel, c.files.at(rel));
  }
}

TEST(RunStartup, EndedInputAtThePromptEndsTheRunLikeBeenden) {
  TranscriptCase typed;
  typed.files = BuiltDatabase();
  typed.input = "HILFE\nBEENDEN\n";
  TranscriptCase ended = typed;
  ended.input = "HILFE\n";
  const TranscriptResult a = RunTranscript(typed);
  const TranscriptResult b = RunTranscript(ended);
  // One typed line gives two prompts, and the second one meets the end of the input. The typed run
  // is checked through its equality with this output.
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt + kHelp + kPrompt), b.output));
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(b.exitStatus, 0);
  ExpectFileBytes(b, "QX1.BAT", kMenuBatch);
  EXPECT_EQ(b.Files(), a.Files());
}

TEST(RunStartup, MissingDocumentFileEndsTheRunAfterItsReport) {
  TranscriptCase c;
  c.files = BuiltDatabase();
  c.files.erase("B/DOC.QX0");
  // The empty line answers the wait behind the report. No prompt is expected after kWait, so
  // BEENDEN is not taken as a command.
  c.input = "\nBEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  // The literal is split behind \x99 because a hex escape takes in the hex digits that follow it,
  // and both letters f would become part of it.
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp +
                            "Fehler beim \x99"
                            "ffnen der Datei: B:DOC.QX0 255\n" +
                            kWait),
                       r.output));
  EXPECT_EQ(r.exitStatus, 1);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  // DUMMY1.QX0 is absent here, although a run that reaches its prompt leaves one.
  EXPECT_EQ(r.Files(), (std::vector<std::string>{"B/ACCESS.QX0", "B/INV.QX0", "B/TERM.QX0",
                                                 "QX1.BAT", "QXSYS.COM"}));
  ExpectFileBytes(r, "B/ACCESS.QX0", c.files.at("B/ACCESS.QX0"));
}

TEST(RunStartup, MissingConfigurationOpensNoDataFile) {
  TranscriptCase c;
  c.files = BuiltDatabase();
  c.files.erase("QXSYS.COM");
  c.input = "BEENDEN\n";
  c.wantFaultLog = true;
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.output, "Schreib/Lesefehler auf Datei: QXSYS.COM\n");
  EXPECT_EQ(r.exitStatus, 1);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  // A file that was merely opened and read would not show in the file list below, but it would
  // show in this log.
  for (const std::string& op : r.faultLog) EXPECT_EQ(op.find("B:"), std::string::npos) << op;
  EXPECT_EQ(r.Files(), (std::vector<std::string>{"B/ACCESS.QX0", "B/DOC.QX0", "B/INV.QX0",
                                                 "B/TERM.QX0", "QX1.BAT"}));
}

TEST(RunStartup, UnfinishedRevisionEndsTheRunAfterOneWait) {
  TranscriptCase c;
  c.files = BuiltDatabase();
  SetRevisionState(c.files, 1);
  c.input = "\nBEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp +
                            "\nDie vorherige \x9A"
                            "berarbeitung wurde abnormal beendet.\n"
                            "Eventuelle Fehler korrigieren und nochmal \x9A"
                            "berarbeiten\n" +
                            kWait),
                       r.output));
  EXPECT_EQ(r.exitStatus, 1);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
}

TEST(RunStartup, UnbuiltIndexAllowsOnlyHilfeAndBeenden) {
  TranscriptCase c;
  c.files = BuiltDatabase();
  SetIndexState(c.files, 0);
  c.input = "FINDEN HAUS\nZEIGEN\nHILFE\nBEENDEN\n";
  c.wantFaultLog = true;
  const TranscriptResult r = RunTranscript(c);
  const std::string remind =
      "Die einzigen m\x94glichen Kommandos sind HILFE und BEENDEN\n\n" + kPrompt;
  const std::string refused =
      "Der Suchindex muss zuerst \x81"
      "berarbeitet werden \n";
  // The reminder stands before each of the four prompts. FINDEN and ZEIGEN are refused, HILFE
  // prints its text, and BEENDEN ends the run at the fourth prompt with status 0.
  EXPECT_TRUE(SameText(
      Utf8(kBanner + kHelp + remind + refused + remind + refused + remind + kHelp + remind),
      r.output));
  EXPECT_EQ(r.exitStatus, 0);
  for (const std::string& op : r.faultLog) EXPECT_EQ(op.find("INV"), std::string::npos) << op;
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
}

}  // namespace
}  // namespace qxtest
