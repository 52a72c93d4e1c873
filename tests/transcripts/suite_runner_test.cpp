// The suite runner in whole sessions: qxsuite starts qxsuche, edits each
// handed-over document in the editor that EDITOR names (a script here) and
// starts qxsuche again, until QX1.BAT names the main menu, which ends these
// sessions (--no-menu). A QX1.BAT that names anything else is refused
// without running anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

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

// The entries of a directory beside the run directory ("tmp"), sorted.
std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The runner's scratch directories go to ../tmp, where a test sees them.
const char* kScratchHere = "TMPDIR=../tmp";
void MakeScratchHere(const std::string& runDir) {
  ASSERT_EQ(::mkdir((runDir + "/../tmp").c_str(), 0700), 0);
}

// What a symbolic link points to; "" when the name is no link.
std::string LinkTarget(const std::string& path) {
  char target[4096];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : "";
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
  c.arguments = {"--no-menu"};
  c.files = Session();
  c.setup = [](const std::string& dir) {
    Script(dir, "editor.sh", kEditor);
    MakeScratchHere(dir);
  };
  c.environment = {"EDITOR=../editor.sh", "VISUAL=", kScratchHere};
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
  // Each hand-over is told before the editor runs and once the next run
  // stored its text.
  const std::vector<std::string> told = {
      "Dokument 5 wird bearbeitet ...\n", "Text von Dokument 5 gespeichert\n",
      "Dokument 6 wird bearbeitet ...\n", "Text von Dokument 6 gespeichert\n"};
  size_t at = 0;
  for (const std::string& line : told) {
    at = r.output.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << r.output;
  }
  EXPECT_NE(r.errorOutput.find("code page 437 lacks were left out: €"), std::string::npos)
      << r.errorOutput;
  EXPECT_EQ(EntriesOf(r.root->PathOf("tmp")), std::vector<std::string>{})
      << "each copy's scratch directory goes";
}

// A stand-in for qxsuche that leaves the QX1.BAT a case gives it, so that
// every line can be tried, or makes what a case puts under its name.
const char* kFakeSearch =
    "echo run >> ../runs.txt\n"
    "[ -z \"$FAKE_MAKE\" ] || eval \"$FAKE_MAKE\"\n"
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
      // Only a regular file is read, and never through a link.
      {{"FAKE_MAKE=ln -s ../outside.bat QX1.BAT", "FAKE_NONE=1"},
       "QX1.BAT is a symbolic link, not a regular file"},
      {{"FAKE_MAKE=mkfifo QX1.BAT", "FAKE_NONE=1"},
       "QX1.BAT is a special file, not a regular file"},
      {{"FAKE_MAKE=mkdir QX1.BAT", "FAKE_NONE=1"}, "QX1.BAT is a directory, not a regular file"},
      {{"FAKE_LINE=QXEDIT B:LINK.TXT"}, "missing or not a regular file"},
      {{"FAKE_LINE=QXEDIT B:FIFO.TXT"}, "missing or not a regular file"},
      {{"FAKE_LINE=QXEDIT B:SUB"}, "missing or not a regular file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.environment.front());
    TranscriptCase c;
    c.program = "qxsuite";
    c.arguments = {"--no-menu", "--program", "../search.sh"};
    c.files = Session();
    c.files["B/WORK0.TXT"] = FilledRecords("Haus\r\n");
    c.files["QX1.BAT"] = "QXEDIT B:WORK0.TXT\r\nQX0\r\n";  // an old one: removed first
    c.setup = [](const std::string& dir) {
      Script(dir, "search.sh", kFakeSearch);
      Script(dir, "editor.sh", "echo edited >> ../edited.txt\n");
      std::ofstream(dir + "/../outside.bat") << "QXEDIT B:WORK0.TXT\r\nQX0\r\n";
      std::ofstream(dir + "/../outside.txt") << "private\r\n";
      ASSERT_EQ(::symlink("../../outside.txt", (dir + "/B/LINK.TXT").c_str()), 0);
      ASSERT_EQ(::mkfifo((dir + "/B/FIFO.TXT").c_str(), 0600), 0);
      ASSERT_EQ(::mkdir((dir + "/B/SUB").c_str(), 0700), 0);
    };
    c.environment = k.environment;
    c.environment.push_back("EDITOR=../editor.sh");
    c.environment.push_back("VISUAL=");
    c.timeoutSeconds = 10;  // a reader that waits on a FIFO fails here
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find("qxsuite: "), std::string::npos);
    EXPECT_NE(r.errorOutput.find(k.message), std::string::npos) << r.errorOutput;
    EXPECT_EQ(r.root->Read("runs.txt"), "run\n") << "qxsuche is not started again";
    EXPECT_FALSE(r.root->Exists("edited.txt")) << "the editor never ran";
    for (const std::string& f : r.root->Files()) EXPECT_EQ(f.find("pwned"), std::string::npos) << f;
    ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords("Haus\r\n"));
    EXPECT_EQ(r.root->Read("outside.txt"), "private\r\n");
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
    c.arguments = {"--no-menu"};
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

// A QX1.BAT that is there before the first run and is no regular file is
// nothing qxsuche left: it stays, and nothing runs.
TEST(SuiteRunner, LeavesAPlantedBatchFileAloneAndRunsNothing) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.arguments = {"--no-menu", "--program", "../search.sh"};
  c.files = Session();
  c.setup = [](const std::string& dir) {
    Script(dir, "search.sh", kFakeSearch);
    std::ofstream(dir + "/../outside.bat") << "QXMENY\r\nQX0\r\n";
    ASSERT_EQ(::symlink("../outside.bat", (dir + "/QX1.BAT").c_str()), 0);
  };
  c.environment = {"FAKE_LINE=QXMENY"};
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.errorOutput.find("QX1.BAT is a symbolic link, not a regular file; nothing is run"),
            std::string::npos)
      << r.errorOutput;
  EXPECT_FALSE(r.root->Exists("runs.txt")) << "qxsuche never ran";
  EXPECT_EQ(LinkTarget(r.dir + "/QX1.BAT"), "../outside.bat");
  EXPECT_EQ(r.root->Read("outside.bat"), "QXMENY\r\nQX0\r\n");
}

// The text of document 5 of the minimal database, as the work file holds it
// and as the editor sees it.
const std::string kFirstText = "ERSTES DOKUMENT\r\nText\r\n";
const char* kAppendingEditor = "printf 'ergänzt\\n' >> \"$1\"\n";

TranscriptCase HandOverOfFive(const std::string& editor) {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  TranscriptCase c;
  c.program = "qxsuite";
  c.arguments = {"--no-menu"};
  c.files = MinimalDatabase(o);
  c.setup = [editor](const std::string& dir) {
    Script(dir, "editor.sh", editor);
    MakeScratchHere(dir);
  };
  c.environment = {"EDITOR=../editor.sh", "VISUAL=", kScratchHere};
  c.input = "ver 5\nBEENDEN\n";
  c.inputThroughPipe = true;
  return c;
}

// The lines around a hand-over say what became of the text: stored by the
// next run, kept out by a failed editor, or not stored because that run
// failed before it could.
TEST(SuiteRunner, TheHandOverLinesTellWhatBecameOfTheText) {
  struct Case {
    std::string editor;
    int exitStatus;
    std::string after;
  };
  const std::string before = "Dokument 5 wird bearbeitet ...\n";
  for (const Case& k : {
           Case{kAppendingEditor, 0, "Text von Dokument 5 gespeichert\n"},
           Case{"exit 3\n", 1,
                "Text von Dokument 5 nicht gespeichert, das Dokument bleibt übergeben\n"},
           Case{"mv B/TERM.QX0 ../TERM.QX0\n" + std::string(kAppendingEditor), 1,
                "Text von Dokument 5 nicht gespeichert\n"},
       }) {
    SCOPED_TRACE(k.after);
    const TranscriptResult r = RunTranscript(HandOverOfFive(k.editor));
    EXPECT_EQ(r.exitStatus, k.exitStatus) << r.errorOutput;
    const size_t told = r.output.find(before);
    ASSERT_NE(told, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Text von Dokument"), r.output.find(k.after, told + before.size()))
        << "one line after the hand-over, and only this one\n"
        << r.output;
  }
}

// Whatever lies under the name of the edited copy beside the work file is
// never written through or replaced: the edit stays where the editor left
// it, the work file as it was, and the message names both.
TEST(SuiteRunner, NeverWritesThroughWhatLiesUnderTheNameOfTheEditedCopy) {
  struct Case {
    std::string name;
    std::function<void(const std::string& fresh, const std::string& victim)> plant;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"a link to a file outside",
       [](const std::string& fresh, const std::string& victim) {
         std::ofstream(victim) << "private\n";
         ASSERT_EQ(::symlink("../../victim", fresh.c_str()), 0);
       },
       "a symbolic link"},
      {"a dangling link",
       [](const std::string& fresh, const std::string&) {
         ASSERT_EQ(::symlink("../../victim", fresh.c_str()), 0);
       },
       "a symbolic link"},
      {"a directory",
       [](const std::string& fresh, const std::string&) {
         ASSERT_EQ(::mkdir(fresh.c_str(), 0700), 0);
       },
       "a directory"},
      {"a file left behind",
       [](const std::string& fresh, const std::string&) { std::ofstream(fresh) << "old\n"; },
       "a file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TranscriptCase c = HandOverOfFive(kAppendingEditor);
    const auto setup = c.setup;
    c.setup = [&](const std::string& dir) {
      setup(dir);
      k.plant(dir + "/B/WORK0.TXT~", dir + "/../victim");
    };
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find("B/WORK0.TXT~ is in the way (" + k.kind + ", left as it is)"),
              std::string::npos)
        << r.errorOutput;
    ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords(kFirstText));
    ExpectFileBytes(r, "QX1.BAT", "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
    EXPECT_EQ(r.root->Read("victim"), k.name == "a link to a file outside" ? "private\n" : "");
    if (k.kind == "a symbolic link") {
      EXPECT_EQ(LinkTarget(r.dir + "/B/WORK0.TXT~"), "../../victim");
      EXPECT_EQ(r.root->Exists("victim"), k.name == "a link to a file outside");
    }
    // The edit is kept, in the one scratch directory the message names.
    const std::vector<std::string> scratch = EntriesOf(r.root->PathOf("tmp"));
    EXPECT_EQ(scratch.size(), 1u);
    if (scratch.size() != 1) continue;
    const std::string kept = "tmp/" + scratch[0] + "/WORK0.TXT";
    EXPECT_EQ(r.root->Read(kept), "ERSTES DOKUMENT\nText\nergänzt\n");
    EXPECT_NE(r.errorOutput.find("the edited text is kept in ../" + kept), std::string::npos)
        << r.errorOutput;
  }
}

// The edited text takes the work file's name by a rename, which neither
// follows a link put there while the editor ran nor replaces a directory.
TEST(SuiteRunner, TheEditedTextReplacesOnlyTheNameOfTheWorkFile) {
  const std::string kept = "the edited text is kept in ../tmp/";
  for (const bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "a directory" : "a link");
    TranscriptCase c =
        HandOverOfFive("rm B/WORK0.TXT\n" +
                       std::string(directory ? "mkdir B/WORK0.TXT\necho x > B/WORK0.TXT/x\n"
                                             : "ln -s ../../victim B/WORK0.TXT\n") +
                       kAppendingEditor);
    const TranscriptResult r = RunTranscript(c);
    EXPECT_FALSE(r.root->Exists("victim"));
    EXPECT_FALSE(r.Exists("B/WORK0.TXT~"));
    if (directory) {
      EXPECT_EQ(r.exitStatus, 1);
      EXPECT_NE(r.errorOutput.find("cannot put ./B/WORK0.TXT~ in place of the work file "
                                   "./B/WORK0.TXT: Is a directory; " +
                                   kept),
                std::string::npos)
          << r.errorOutput;
      EXPECT_EQ(r.File("B/WORK0.TXT/x"), "x\n");
      EXPECT_EQ(EntriesOf(r.root->PathOf("tmp")).size(), 1u) << "the edit is kept";
    } else {
      EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
      ExpectFileBytes(r, "B/TERM.QX0",
                      std::string(256, '\0') + TextRecord(1, 0, 5, kFirstText + "erg\x84nzt\r\n"));
      EXPECT_EQ(EntriesOf(r.root->PathOf("tmp")), std::vector<std::string>{});
    }
  }
}

// A Ctrl-C or Ctrl-\ reaches the runner as well as the editor: the runner
// lives on and stores what the editor saves; the editor itself meets the
// keys as it would without the runner.
TEST(SuiteRunner, AnInterruptWhileTheEditorRunsLosesNoEdit) {
  struct Case {
    std::string editor;
    int exitStatus;
    std::string message;
    bool stored;
  };
  for (const Case& k : {
           Case{"kill -INT $PPID\nkill -QUIT $PPID\n" + std::string(kAppendingEditor), 0, "", true},
           Case{"kill -INT $$\n" + std::string(kAppendingEditor), 1,
                "the editor was ended by signal 2; the work file stays as it was", false},
       }) {
    SCOPED_TRACE(k.editor);
    const TranscriptResult r = RunTranscript(HandOverOfFive(k.editor));
    EXPECT_EQ(r.exitStatus, k.exitStatus) << r.errorOutput;
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.errorOutput.find(k.message), std::string::npos) << r.errorOutput;
    if (k.stored) {
      ExpectFileBytes(r, "B/TERM.QX0",
                      std::string(256, '\0') + TextRecord(1, 0, 5, kFirstText + "erg\x84nzt\r\n"));
      ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    } else {
      ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords(kFirstText));
    }
    EXPECT_EQ(EntriesOf(r.root->PathOf("tmp")), std::vector<std::string>{});
  }
}

// An editor that takes the copy away, or puts something else in its place,
// stores nothing: the document stays handed over with the files the
// hand-over left, and the next session stores the work file as it stands,
// which frees the document for another hand-over.
TEST(SuiteRunner, AnEditorThatTakesTheCopyAwayStoresNothing) {
  struct Case {
    std::string editor;
    std::string message;
  };
  for (const Case& k : {
           Case{"rm \"$1\"\n", "the editor removed the copy ../tmp/"},
           Case{"rm \"$1\"\nmkdir \"$1\"\necho x > \"$1/x\"\n",
                "the editor left a directory in place of the copy ../tmp/"},
           Case{"rm \"$1\"\nln -s /dev/zero \"$1\"\n",
                "the editor left a symbolic link in place of the copy ../tmp/"},
           Case{"rm \"$1\"\nmkfifo \"$1\"\n",
                "the editor left a special file in place of the copy ../tmp/"},
       }) {
    SCOPED_TRACE(k.editor);
    TranscriptCase c = HandOverOfFive(k.editor);
    c.input = "ver 5\n";
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find(k.message), std::string::npos) << r.errorOutput;
    EXPECT_NE(r.errorOutput.find("nothing is stored and the document stays handed over"),
              std::string::npos)
        << r.errorOutput;
    EXPECT_NE(r.output.find("Dokument 5 wird bearbeitet ...\nText von Dokument 5 nicht "
                            "gespeichert, das Dokument bleibt übergeben\n"),
              std::string::npos)
        << r.output;
    ExpectFileBytes(r, "B/WORK0.TXT", FilledRecords(kFirstText));
    ExpectFileBytes(r, "QX1.BAT", "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
    ExpectFileBytes(r, "B/TERM.QX0", std::string(256, '\0'));
    EXPECT_TRUE(r.Exists("B/BOOL.QX0")) << "the history stays in its hand-over state";
    EXPECT_EQ(EntriesOf(r.root->PathOf("tmp")), std::vector<std::string>{});

    TranscriptCase again = HandOverOfFive(kAppendingEditor);
    again.files = r.LeftFiles();
    again.input = "ver 5\nBEENDEN\n";
    const TranscriptResult next = RunTranscript(again);
    EXPECT_EQ(next.exitStatus, 0) << next.errorOutput;
    ExpectFileBytes(next, "B/TERM.QX0",
                    std::string(256, '\0') + TextRecord(1, 0, 5, kFirstText) +
                        TextRecord(1, 0, 5, kFirstText + "erg\x84nzt\r\n"));
    ExpectFileBytes(next, "QX1.BAT", kMenuBatch);
  }
}

TEST(SuiteRunner, VersionAndHelpAreOneLineEachAndTouchNoFile) {
  for (const std::string option : {"--version", "--help"}) {
    SCOPED_TRACE(option);
    TranscriptCase c;
    c.program = "qxsuite";
    c.arguments = {"--program", "../search.sh", option};
    c.files = Session();
    c.files["B/WORK0.TXT"] = FilledRecords("Haus\r\n");
    c.files["QX1.BAT"] = "QXEDIT B:WORK0.TXT\r\nQX0\r\n";
    c.setup = [](const std::string& dir) { Script(dir, "search.sh", kFakeSearch); };
    c.environment = {"FAKE_LINE=QXMENY"};
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.errorOutput, "");
    EXPECT_EQ(r.output, option == "--version" ? "qxsuite 1.0\n" : FirstLine(r.output) + "\n");
    EXPECT_EQ(r.output.rfind(
                  "usage: qxsuite [--no-menu] [--program PATH] [--qxdb PATH] [DIRECTORY]", 0) == 0,
              option == "--help")
        << r.output;
    EXPECT_EQ(r.LeftFiles(), c.files);
    EXPECT_FALSE(r.root->Exists("runs.txt"));
  }
}

// How the runner's own standard output or error is broken.
enum class Broken { kNot, kClosed, kFull, kPipeWithoutReader };

const char* NameOf(Broken how) {
  switch (how) {
    case Broken::kNot:
      return "not broken";
    case Broken::kClosed:
      return "closed";
    case Broken::kFull:
      return "full";
    case Broken::kPipeWithoutReader:
      break;
  }
  return "a pipe without a reader";
}

// The descriptor a stream gets: the file when it is not broken, -1 for a
// closed one.
int StreamDescriptor(Broken how, const std::string& file) {
  switch (how) {
    case Broken::kNot:
      return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    case Broken::kClosed:
      return -1;
    case Broken::kFull:
      return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    case Broken::kPipeWithoutReader:
      break;
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  ::close(ends[0]);
  return ends[1];
}

struct StreamRun {
  int exitStatus = -1;
  int signal = 0;
  std::string errorOutput;  // when standard error is not broken
};

// Runs qxsuite in dir with these arguments and environment and the input
// from a file; a stream that is not broken goes to a file beside dir.
StreamRun RunWithBrokenStream(const std::string& dir, std::vector<std::string> args,
                              const std::vector<std::string>& environment, Broken out, Broken err,
                              const std::string& input = "") {
  StreamRun run;
  std::ofstream(dir + "/../stdin") << input;
  const int in = ::open((dir + "/../stdin").c_str(), O_RDONLY | O_CLOEXEC);
  const int outFd = StreamDescriptor(out, dir + "/../stdout");
  const int errFd = StreamDescriptor(err, dir + "/../stderr");
  args.insert(args.begin(), std::string(QX_BINARY_DIR) + "/qxsuite");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
    if (::chdir(dir.c_str()) != 0 || ::dup2(in, 0) < 0) ::_exit(126);
    if (outFd >= 0 ? ::dup2(outFd, 1) < 0 : ::close(1) != 0) ::_exit(126);
    if (errFd >= 0 ? ::dup2(errFd, 2) < 0 : ::close(2) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  for (const int fd : {in, outFd, errFd}) {
    if (fd >= 0) ::close(fd);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "qxsuite still ran after 30 s";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(pid, 0) << "fork failed";
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  std::ifstream e(dir + "/../stderr");
  run.errorOutput.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  return run;
}

// A write to a closed or full standard output, or into a pipe nobody reads,
// is reported on standard error and ends with status 1; a message the
// runner could not write makes a session that went well end with status 1.
TEST(SuiteRunner, AnOutputErrorOnItsOwnStreamsIsAFailure) {
  const TempDir root;
  root.MakeDirectory("run");
  const std::string dir = root.PathOf("run");
  for (const Broken out : {Broken::kClosed, Broken::kFull, Broken::kPipeWithoutReader}) {
    for (const char* option : {"--version", "--help"}) {
      SCOPED_TRACE(std::string(option) + ", standard output " + NameOf(out));
      const StreamRun r = RunWithBrokenStream(dir, {option}, {}, out, Broken::kNot);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.exitStatus, 1);
      EXPECT_NE(r.errorOutput.find("qxsuite: cannot write to standard output: "), std::string::npos)
          << r.errorOutput;
    }
  }
  // The main menu that nobody sees runs nothing: the session ends there.
  for (const Broken out : {Broken::kClosed, Broken::kFull, Broken::kPipeWithoutReader}) {
    SCOPED_TRACE(std::string("the menu, standard output ") + NameOf(out));
    const TempDir session;
    session.MakeDirectory("run");
    for (const auto& [rel, bytes] : Session()) session.Write("run/" + rel, bytes);
    Script(session.PathOf("run"), "tool.sh", "echo ran >> ../tool.txt\n");
    const StreamRun r = RunWithBrokenStream(session.PathOf("run"), {"--qxdb", "../tool.sh"}, {},
                                            out, Broken::kNot, "BEENDEN\n4\n4\n");
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.errorOutput.find("qxsuite: cannot write to standard output: "), std::string::npos)
        << r.errorOutput;
    EXPECT_FALSE(session.Exists("tool.txt"));
  }
  // The editor's text holds a character code page 437 lacks and nothing
  // stands for: the session goes well, with a message on standard error.
  for (const Broken err : {Broken::kClosed, Broken::kFull, Broken::kPipeWithoutReader}) {
    SCOPED_TRACE(std::string("standard error ") + NameOf(err));
    const TempDir session;
    TranscriptCase c = HandOverOfFive("printf '€\\n' >> \"$1\"\n");
    session.MakeDirectory("run");
    for (const auto& [rel, bytes] : c.files) session.Write("run/" + rel, bytes);
    c.setup(session.PathOf("run"));
    const StreamRun r = RunWithBrokenStream(session.PathOf("run"), c.arguments, c.environment,
                                            Broken::kNot, err, c.input);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(session.Read("run/QX1.BAT"), kMenuBatch) << "the session itself went well";
    EXPECT_EQ(session.Read("run/B/TERM.QX0"),
              std::string(256, '\0') + TextRecord(1, 0, 5, kFirstText + "\r\n"));
  }
}

}  // namespace
}  // namespace qxtest
