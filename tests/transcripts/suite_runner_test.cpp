// The suite runner in whole sessions: qxsuite starts qxsuche, edits each
// handed-over document in the editor that EDITOR names (a script here) and
// starts qxsuche again, until QX1.BAT names the main menu. A QX1.BAT that
// names anything else is refused without running anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/database_fixture.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// Scripts beside the run directory; they leave their traces there too.
void Script(const std::string& runDir, const std::string& name, const std::string& body) {
  const std::string path = runDir + "/../" + name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

// Appends a line to the text and keeps what it was shown.
const char* kEditor =
    "cat \"$1\" >> ../seen.txt\n"
    "printf 'ergänzt → €\\n' >> \"$1\"\n";

Files Session() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  o.documents = {{5, "Haus\r\nalt\r\n"}, {6, "SECHS\r\n"}};
  Files files = MinimalDatabase(o);
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}});
  return files;
}

TEST(SuiteRunner, HandOverLoopWithTheUsersEditor) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.files = Session();
  c.setup = [](const std::string& dir) { Script(dir, "editor.sh", kEditor); };
  c.environment = {"EDITOR=../editor.sh", "VISUAL="};
  // Typed ahead into a pipe: each run takes only the lines it reads.
  c.input = "ver\nABSP 5\n1\nN\nN\nN\nN\nver\nBEENDEN\n";
  c.inputThroughPipe = true;
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_EQ(r.root->Read("seen.txt"), "Haus\nalt\nSECHS\n") << "UTF-8 with LF lines";
  // The arrow goes back as the import writes it; the euro sign, which leaves
  // nothing, is left out.
  const std::string five = "Haus\r\nalt\r\nerg\x84nzt -> \r\n";
  const std::string six = "SECHS\r\nerg\x84nzt -> \r\n";
  ExpectFileBytes(r, "B/SAVE0001.QX0", FilledRecords(five));
  ExpectFileBytes(r, "B/TERM.QX0",
                  std::string(256, '\0') + TextRecord(1, 0, 5, five) + TextRecord(1, 0, 6, six));
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  EXPECT_FALSE(r.Exists("B/WORK0.TXT"));
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
  size_t banners = 0;
  for (size_t at = r.output.find("Informationssuche"); at != std::string::npos;
       at = r.output.find("Informationssuche", at + 1)) {
    ++banners;
  }
  EXPECT_EQ(banners, 3u) << "three runs";
  EXPECT_NE(r.errorOutput.find("code page 437 lacks were left out: €"), std::string::npos)
      << r.errorOutput;
}

// A stand-in for qxsuche that leaves the QX1.BAT a case gives it, so that
// every line can be tried.
const char* kFakeSearch =
    "echo run >> ../runs.txt\n"
    "[ -n \"$FAKE_NONE\" ] || printf '%s\\r\\nQX0\\r\\n' \"$FAKE_LINE\" > QX1.BAT\n"
    "exit ${FAKE_STATUS:-0}\n";

TEST(SuiteRunner, RefusesAnythingButTheMenuOrAKnownProgramOnAPlainWorkFile) {
  struct Case {
    std::vector<std::string> environment;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"FAKE_LINE=QXEDIT B:WORK0.TXT;touch pwned"}, "more than a program and a work file"},
      {{"FAKE_LINE=QXEDIT B:WORK0.TXT;touch"}, "holds a character not allowed"},
      {{"FAKE_LINE=$(touch pwned) B:WORK0.TXT"}, "names an unknown program"},
      {{"FAKE_LINE=QXEDIT B:$(touch)"}, "holds a character not allowed"},
      {{"FAKE_LINE=QXEDIT ../../pwned"}, "is not of the form X:NAME"},
      {{"FAKE_LINE=QXEDIT B:../pwned"}, "holds a character not allowed"},
      {{"FAKE_LINE=QXEDIT /tmp/pwned"}, "is not of the form X:NAME"},
      {{"FAKE_LINE=NOTEPAD B:WORK0.TXT"}, "names an unknown program"},
      {{"FAKE_LINE="}, "names no program"},
      {{"FAKE_LINE= B:WORK0.TXT"}, "names no program"},
      {{"FAKE_LINE=QXEDIT B:NOWORK.TXT"}, "missing or not a regular file"},
      {{"FAKE_NONE=1"}, "left no QX1.BAT"},
      {{"FAKE_LINE=QXMENY", "FAKE_STATUS=1"}, "ended with status 1 after a file error"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.environment.front());
    TranscriptCase c;
    c.program = "qxsuite";
    c.arguments = {"--program", "../search.sh"};
    c.files = Session();
    c.files["B/WORK0.TXT"] = FilledRecords("Haus\r\n");
    c.files["QX1.BAT"] = "QXEDIT B:WORK0.TXT\r\nQX0\r\n";  // an old one: removed first
    c.setup = [](const std::string& dir) {
      Script(dir, "search.sh", kFakeSearch);
      Script(dir, "editor.sh", "echo edited >> ../edited.txt\n");
    };
    c.environment = k.environment;
    c.environment.push_back("EDITOR=../editor.sh");
    c.environment.push_back("VISUAL=");
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find("qxsuite: "), std::string::npos);
    EXPECT_NE(r.errorOutput.find(k.message), std::string::npos) << r.errorOutput;
    EXPECT_EQ(r.root->Read("runs.txt"), "run\n") << "qxsuche is not started again";
    EXPECT_FALSE(r.root->Exists("edited.txt")) << "the editor never ran";
    for (const std::string& f : r.root->Files()) EXPECT_EQ(f.find("pwned"), std::string::npos) << f;
    ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords("Haus\r\n"));
  }
}

// The configuration is where the program name comes from: a name that is no
// known program stops the session after the hand-over; an editor that fails
// leaves the work file as it was.
TEST(SuiteRunner, StopsAfterAHandOverItCannotCarryOut) {
  struct Case {
    std::string program;  // handOverProgram of QXSYS.COM
    std::string editor;   // the editor script's body
    std::string message;
  };
  for (const Case& k :
       {Case{"$(touch)", "echo edited >> ../edited.txt\n", "names an unknown program"},
        Case{"QXEDIT", "echo edited >> ../edited.txt\nexit 3\n",
             "the editor ended with status 3; the work file stays as it was"}}) {
    SCOPED_TRACE(k.program);
    DatabaseOptions o;
    o.system.keepLowerCase = true;
    o.system.handOverProgram = k.program;
    TranscriptCase c;
    c.program = "qxsuite";
    c.files = MinimalDatabase(o);
    c.setup = [&](const std::string& dir) { Script(dir, "editor.sh", k.editor); };
    c.environment = {"EDITOR=../editor.sh", "VISUAL="};
    c.input = "ver 5\n";
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find(k.message), std::string::npos) << r.errorOutput;
    EXPECT_EQ(r.root->Exists("edited.txt"), k.program == "QXEDIT");
    ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords("ERSTES DOKUMENT\r\nText\r\n"));
    for (const std::string& f : r.root->Files()) EXPECT_EQ(f.find("touch"), std::string::npos) << f;
  }
}

}  // namespace
}  // namespace qxtest
