// Where a run takes place: the working directory, or the one directory named
// on the command line; started where there is no database, the dialogue's
// report and QX1.BAT stay as they are and standard error says how to open
// one.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_database.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

// Expected as the whole of standard output, both when QXSYS.COM is missing and when it is cut
// short; only standard error tells the two cases apart.
const std::string kNoConfiguration = "Schreib/Lesefehler auf Datei: QXSYS.COM\n";
const std::string kUsage = "Aufruf: qxsuche [DIR] | qxsuche --version | qxsuche --help\n";

// The hint of a run that found no QXSYS.COM, for the place it names.
std::string NoDatabaseHint(const std::string& where) {
  // The caller passes the place with its preposition, such as "im aktuellen Verzeichnis" or "in
  // leer", because the text is spliced in unchanged.
  return "qxsuche: keine Datenbank " + where +
         " (kein QXSYS.COM): qxsuche im Verzeichnis einer Datenbank starten oder es nennen "
         "(qxsuche DIR); eine Datenbank erstellt qxdb build QUELLE... --out DIR\n";
}

// Only the names change: with dir "db", QXSYS.COM becomes db/QXSYS.COM. Pass dir without a
// trailing slash, as one is added here.
Files Under(const std::string& dir, const Files& files) {
  Files moved;
  for (const auto& [name, bytes] : files) moved[dir + "/" + name] = bytes;
  return moved;
}

TEST(StartPlace, WithoutADatabaseTheReportStaysAndStandardErrorSaysWhatToDo) {
  struct Case {
    const char* name;
    Files files;
  };
  const Case cases[] = {
      {"an empty directory", {}},
      {"a source checkout", {{"README.md", "# qxsuche\n"}, {"src/run/main.cpp", "int main();\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TranscriptCase t;
    t.files = c.files;
    t.input = "BEENDEN\n";
    const TranscriptResult r = RunTranscript(t);
    EXPECT_EQ(r.output, kNoConfiguration);
    EXPECT_EQ(r.errorOutput, NoDatabaseHint("im aktuellen Verzeichnis"));
    EXPECT_EQ(r.exitStatus, 1);
    // Whole maps are compared, so the run may add QX1.BAT and nothing else, and must leave the
    // files it found unchanged.
    Files left = c.files;
    left["QX1.BAT"] = kMenuBatch;
    EXPECT_EQ(r.LeftFiles(), left);
  }
}

TEST(StartPlace, AConfigurationThatIsThereButBrokenGetsNoHint) {
  Files files = BuiltDatabase();
  // The file still exists but is cut to 1279 bytes, so the report is the same as for a missing one
  // while the hint must not appear.
  files["QXSYS.COM"].resize(1279);
  const TranscriptResult r = RunTranscript(files, "BEENDEN\n");
  EXPECT_EQ(r.output, kNoConfiguration);
  EXPECT_EQ(r.errorOutput, "");
  EXPECT_EQ(r.exitStatus, 1);
}

// The configuration is there, its data drive's directory is not: the first
// file on that drive fails to open, and the report is the only help.
TEST(StartPlace, ADatabaseWithoutItsDriveDirectoryFailsAtTheHistoryFile) {
  // Taking this one entry leaves out everything under B/, so the directory of drive B is never
  // created.
  const Files files = {{"QXSYS.COM", BuiltDatabase().at("QXSYS.COM")}};
  const TranscriptResult r = RunTranscript(files, "\n");
  // The literal is split after \x99 because a hex escape takes in every hex digit that follows,
  // and the f of "ffnen" is one. Byte 0x99 is Ö in code page 437.
  EXPECT_EQ(r.output, Utf8(kBanner +
                           "Fehler beim \x99"
                           "ffnen der Datei: B:BOOL.QX0 255\n" +
                           kWait));
  EXPECT_EQ(r.errorOutput, "");
  EXPECT_EQ(r.exitStatus, 1);
  Files left = files;
  left["QX1.BAT"] = kMenuBatch;
  EXPECT_EQ(r.LeftFiles(), left);
}

TEST(StartPlace, ADirectoryArgumentRunsThereAsIfStartedThere) {
  const std::string input = "FINDEN HAUS\nZEIGEN 5\nBEENDEN\n";
  const TranscriptResult here = RunTranscript(BuiltDatabase(), input);
  // Stops here if the reference run failed, since two runs failing alike would otherwise compare
  // as equal.
  ASSERT_EQ(here.exitStatus, 0);

  struct Case {
    const char* argument;
    std::string at;  // where the database lies
  };
  for (const Case& c : {Case{"db", "db"}, Case{"./deeper/db/", "deeper/db"}}) {
    SCOPED_TRACE(c.argument);
    TranscriptCase t;
    t.files = Under(c.at, BuiltDatabase());
    // A file in the working directory, outside the database, which must come through unchanged.
    t.files["NOTE"] = "n";
    t.arguments = {c.argument};
    t.input = input;
    const TranscriptResult there = RunTranscript(t);
    EXPECT_TRUE(SameText(here.output, there.output));
    EXPECT_EQ(there.errorOutput, "");
    EXPECT_EQ(there.exitStatus, 0);
    // What the reference run left, moved under the named directory: a file written to the working
    // directory instead would break the equality.
    Files expected = Under(c.at, here.LeftFiles());
    expected["NOTE"] = "n";
    EXPECT_EQ(there.LeftFiles(), expected);
  }
}

TEST(StartPlace, ANamedDirectoryWithoutADatabaseIsNamedInTheHint) {
  TranscriptCase c;
  // Files holds only names with contents, so an empty directory has to be made by the setup step.
  c.setup = [](const std::string& dir) { std::filesystem::create_directory(dir + "/leer"); };
  c.arguments = {"leer"};
  c.input = "BEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.output, kNoConfiguration);
  EXPECT_EQ(r.errorOutput, NoDatabaseHint("in leer"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.LeftFiles(), (Files{{"leer/QX1.BAT", kMenuBatch}}));
}

TEST(StartPlace, ArgumentsThatNameNoDirectoryToRunInTouchNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // 2 goes with the usage line for arguments that are refused as such, 1 with the system's
    // message for a path that cannot be used as a directory.
    int exitStatus;
    std::string errorOutput;
  };
  const Case cases[] = {
      {"two directories", {"db", "db"}, 2, kUsage},
      {"a directory and an option", {"db", "--version"}, 2, kUsage},
      {"an unknown option", {"-db"}, 2, kUsage},
      {"a misspelt option", {"--versions"}, 2, kUsage},
      {"an empty argument", {""}, 2, kUsage},
      {"a directory that is missing", {"fehlt"}, 1, "qxsuche: fehlt: No such file or directory\n"},
      {"a file", {"db/QXSYS.COM"}, 1, "qxsuche: db/QXSYS.COM: Not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TranscriptCase t;
    // The database in db is complete, so the rows that name db fail because of their arguments and
    // not for want of a database.
    t.files = Under("db", BuiltDatabase());
    t.arguments = c.arguments;
    t.input = "BEENDEN\n";
    const TranscriptResult r = RunTranscript(t);
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errorOutput, c.errorOutput);
    // Not even QX1.BAT appears, unlike in a run that starts in a directory without a database.
    EXPECT_EQ(r.LeftFiles(), t.files);
  }
}

}  // namespace
}  // namespace qxtest
