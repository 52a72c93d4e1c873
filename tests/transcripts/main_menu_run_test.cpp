// The suite's main menu in whole sessions: qxsuche ends by BEENDEN, qxsuite
// shows the menu, and what is typed there runs the search again or the
// database tool on the database, with the outcome of each in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// A stand-in for qxdb beside the run directory: it writes its arguments, one
// a line, behind a line "run" into ../tool.txt, says it ran and ends with the
// status $TOOL_STATUS names; with $TOOL_KEY, a Ctrl-C at the terminal ends
// it, a key that reaches qxsuite as well.
void PlaceStandInTool(const std::string& runDir) {
  const std::string path = runDir + "/../qxdb.sh";
  std::ofstream(path) << "#!/bin/sh\n"
                         "echo run >> ../tool.txt\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> ../tool.txt; done\n"
                         "echo \"stand-in qxdb $1\"\n"
                         "[ -z \"$TOOL_KEY\" ] || { kill -INT $PPID; kill -INT $$; }\n"
                         "exit ${TOOL_STATUS:-0}\n";
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The parts of a text in this order, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    const size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << part << "\n" << text;
    if (found == std::string::npos) return;
    at = found + part.size();
  }
}

constexpr const char* kPrompt = "Nummer des gewünschten Programms (0-5) eingeben: ";

TEST(MainMenuRun, EveryEntryFromTypedInput) {
  // Typed ahead: qxsuche takes its lines, the menu the ones behind them, and
  // the second search its own again.
  const std::string typed =
      "BEENDEN\n"
      "7\n"                  // unknown
      "2\n\n"                // an empty name goes back to the menu
      "2\nneue Titel.ris\n"  // one argument, blanks and all
      "3\n"
      "1\nFINDEN HAUS\nBEENDEN\n"
      "4\n"
      "5\n-liste.ris\n"  // no option
      "2\n";             // the input ends at the question
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "through a pipe" : "from a file");
    TranscriptCase c;
    c.program = "qxsuite";
    c.arguments = {"--qxdb", "../qxdb.sh"};
    c.files = BuiltDatabase();
    c.setup = PlaceStandInTool;
    c.environment = {"TOOL_STATUS=3"};
    c.input = typed;
    c.inputThroughPipe = pipe;
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
    EXPECT_EQ(r.errorOutput, "");
    EXPECT_EQ(r.root->Read("tool.txt"),
              "run\nadd\n.\nneue Titel.ris\n"
              "run\nrevise\n.\n"
              "run\ncheck\n.\n"
              "run\nexport\n.\n--ris\n--out\n./-liste.ris\n");
    const std::string status3 = ": beendet, Datensätze wurden übersprungen (Status 3)\n";
    ExpectInOrder(
        r.output,
        {"Informationssuche: fehlerfrei beendet\n", std::string(kPrompt) + "Falsche Nummer\n",
         "Name der Literaturdatei eingeben: \nRodedovureridud HBX     Hauptverteiler",
         "Name der Literaturdatei eingeben: stand-in qxdb add\n"
         "Literatur aufnehmen" +
             status3,
         "stand-in qxdb revise\nSuchindex überarbeiten" + status3, "   HAUS (2)\n",
         "Informationssuche: fehlerfrei beendet\n",
         "stand-in qxdb check\nDatenbank prüfen" + status3,
         "stand-in qxdb export\nLiteratur ausgeben" + status3});
    EXPECT_EQ(Count(r.output, "HBX     Hauptverteiler"), 8u);
    EXPECT_EQ(Count(r.output, "  Informationssuche\n"), 2u) << "two runs of qxsuche";
    const std::string end = "Name der Literaturdatei eingeben: ";
    EXPECT_EQ(r.output.substr(r.output.size() - std::min(end.size(), r.output.size())), end);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  }
}

// The menu follows every end of a search, also a failed one; only 0 or the
// end of the input ends the session, with status 0.
TEST(MainMenuRun, ASearchThatFailedComesBackToTheMenu) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.arguments = {"--qxdb", "../qxdb.sh"};
  c.files = BuiltDatabase();
  c.files.erase("B/INV.QX0");
  c.setup = PlaceStandInTool;
  c.input = "FINDEN HAUS\n\n4\n0\n3\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("ended with status 1 after a file error"), std::string::npos)
      << r.errorOutput;
  ExpectInOrder(r.output, {"Schreib/Lesefehler auf Datei: B:INV.QX0",
                           "Informationssuche: mit Fehlern beendet (Status 1)\n",
                           "Datenbank prüfen: fehlerfrei beendet\n"});
  EXPECT_EQ(r.root->Read("tool.txt"), "run\ncheck\n.\n") << "nothing runs behind the 0";
}

// Ctrl-C while a program of the menu runs ends that program, not the session.
TEST(MainMenuRun, AnInterruptEndsTheProgramAndTheMenuGoesOn) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.arguments = {"--qxdb", "../qxdb.sh"};
  c.files = BuiltDatabase();
  c.setup = PlaceStandInTool;
  c.environment = {"TOOL_KEY=1"};
  c.input = "BEENDEN\n3\n4\n0\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  ExpectInOrder(r.output, {"Suchindex überarbeiten: durch Signal 2 abgebrochen\n",
                           "Datenbank prüfen: durch Signal 2 abgebrochen\n"});
  EXPECT_EQ(r.root->Read("tool.txt"), "run\nrevise\n.\nrun\ncheck\n.\n");
}

// Without the menu the session ends where QX1.BAT names it, as scripts need.
TEST(MainMenuRun, NoMenuEndsTheSessionAtTheMainMenu) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.arguments = {"--no-menu", "--qxdb", "../qxdb.sh"};
  c.files = BuiltDatabase();
  c.setup = PlaceStandInTool;
  c.input = "BEENDEN\n4\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_EQ(r.output.find("HBX     Hauptverteiler"), std::string::npos);
  EXPECT_FALSE(r.root->Exists("tool.txt"));
}

// The database tool of the build, found beside qxsuite: check and export on
// the database, the export into the file named (outside the database
// directory, where qxdb writes no file of its own).
TEST(MainMenuRun, ChecksAndExportsWithTheDatabaseTool) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.files = BuiltDatabase();
  c.input = "BEENDEN\n4\n5\n../alle Titel.ris\n0\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  EXPECT_EQ(r.errorOutput, "");
  ExpectInOrder(r.output, {"Datenbank prüfen: fehlerfrei beendet\n",
                           "Literatur ausgeben: fehlerfrei beendet\n"});
  const std::string ris = r.root->Read("alle Titel.ris");
  EXPECT_EQ(Count(ris, "\nER  -"), 3u) << ris;
  EXPECT_NE(ris.find("TI  - Haus am See"), std::string::npos) << ris;
  // A tool that is not there is told, and the menu goes on.
  c.arguments = {"--qxdb", "../no-such-qxdb"};
  c.input = "BEENDEN\n4\n0\n";
  const TranscriptResult missing = RunTranscript(c);
  EXPECT_EQ(missing.exitStatus, 0);
  EXPECT_NE(missing.output.find("Datenbank prüfen: konnte nicht gestartet werden\n"),
            std::string::npos);
  EXPECT_NE(missing.errorOutput.find("no-such-qxdb: No such file or directory"), std::string::npos)
      << missing.errorOutput;
}

// A database as a user builds it with the database tool of the build, its
// keys in capitals and lower case kept in what is typed.
Files ToolBuiltDatabase(const std::string& ris) {
  const TempDir built;
  built.Write("source.ris", ris);
  const std::string command =
      std::string(QX_BINARY_DIR) + "/qxdb build '" + built.PathOf("source.ris") +
      "' --profile editor --capital-keys --out '" + built.PathOf("db") + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Files files;
  for (const char* name : {"QXSYS.COM", "B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0"}) {
    files[name] = built.Read(std::string("db/") + name);
    EXPECT_FALSE(files[name].empty()) << name;
  }
  return files;
}

// Two references with the key HAUS in common, built by the database tool.
constexpr char kTwoBooks[] =
    "TY  - BOOK\nTI  - Haus am See\nKW  - See\nKW  - Haus\nER  - \n"
    "TY  - BOOK\nTI  - Der Garten\nKW  - Garten\nKW  - Haus\nER  - \n";

// A deletion takes effect from the menu: the revision of entry 3 takes the
// document out of the index, and the next search and display miss it.
TEST(MainMenuRun, RevisesWithTheDatabaseTool) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.files = ToolBuiltDatabase(kTwoBooks);
  c.input =
      "FINDEN SEE\nlöschen\nJ\nFINDEN HAUS\nBEENDEN\n"
      "3\n"
      "1\nFINDEN SEE\nFINDEN HAUS\nTITEL\nBEENDEN\n"
      "4\n0\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  ExpectInOrder(r.output,
                {"gelöscht\n", "   HAUS (2)\n", "Informationssuche: fehlerfrei beendet\n",
                 "Suchindex überarbeiten: fehlerfrei beendet\n",
                 "Befehl eingeben: Kein Dokument erfüllte alle Bedingungen", "   HAUS (1)\n",
                 "Der Garten\n", "Datenbank prüfen: fehlerfrei beendet\n"});
  EXPECT_EQ(r.output.find("Haus am See", r.output.find("Suchindex überarbeiten")),
            std::string::npos);
}

// The life cycle from the menu with the real database tool: a document
// deleted and a reference added in one session, the index revised, and the
// searches that follow.
TEST(MainMenuRun, AddsAndRevisesWithTheDatabaseTool) {
  TranscriptCase c;
  c.program = "qxsuite";
  c.files = ToolBuiltDatabase(kTwoBooks);
  c.setup = [](const std::string& dir) {
    std::ofstream(dir + "/../neu.ris")
        << "TY  - BOOK\nTI  - Ein neues Buch\nKW  - Neuland\nER  - \n";
  };
  c.input =
      "FINDEN SEE\nlöschen\nJ\nBEENDEN\n"
      "2\n../neu.ris\n"
      "3\n"
      "1\nFINDEN SEE\nFINDEN NEULAND\nTITEL\nFINDEN HAUS\nBEENDEN\n"
      "4\n0\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  ExpectInOrder(r.output,
                {"gelöscht\n", "Literatur aufnehmen: fehlerfrei beendet\n",
                 "Suchindex überarbeiten: fehlerfrei beendet\n",
                 "Befehl eingeben: Kein Dokument erfüllte alle Bedingungen", "   NEULAND (1)\n",
                 "Ein neues Buch\n", "   HAUS (1)\n", "Datenbank prüfen: fehlerfrei beendet\n"});
}

}  // namespace
}  // namespace qxtest
