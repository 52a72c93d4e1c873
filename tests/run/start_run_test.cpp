/*
 * Runs the whole start-up against a small database laid out on drive B and checks what it leaves
 * behind. StartRun reads the system file, then takes up the history, the document files,
 * DUMMY1.QX0 and last the search index. Its progress can be followed in four places: the console
 * text, the list of file operations, the number of typed lines read and the command code. Failures
 * set the fatal flag and keep the later steps from running, whereas a faulty index root only
 * brings a warning.
 */
#include "run/start_run.h"

#include <gtest/gtest.h>

#include "documents/fetch_document.h"
#include "history/control_record.h"
#include "run/help_screen.h"
#include "support/run_bench.h"
#include "transcripts/carried_history.h"

namespace qxtest {
namespace {

const std::string kBanner =
    "Rodedovureridud HBX     Informationssuche\n"
    "-----------------------------------------\n";

// Takes the expected text from ShowHelp itself, with the same options, so it includes the screen
// clear text in front of the help lines.
std::string Help(const SystemOptions& options) {
  RunBench b({}, options);
  qx::ShowHelp(b.run);
  return b.console.Output();
}

// A database with a control record of the given state in B:BOOL.QX0.
std::string HistoryFile(uint8_t state) {
  std::string control(512, '\0');
  control[2] = static_cast<char>(state);
  control[4] = 1;  // currentFirst
  control[6] = 1;  // currentCount
  return control + std::string(512, '\0');
}

// Start-up waits for a typed line at most twice in these tests, which is why two lines are
// supplied. The base gets the same system options that are laid down in the database. The empty
// plan lets every operation succeed; a test that wants a fault sets its own plan afterwards.
struct StartBench : RunBench {
  explicit StartBench(const DatabaseOptions& db = {}, std::vector<std::string> typed = {"x", "y"})
      : RunBench(std::move(typed), db.system) {
    Lay(MinimalDatabase(db));
    InjectFaults("");
  }
};

TEST(StartRun, FirstRunOpensEverythingInOrderAndCreatesTheMissingFiles) {
  DatabaseOptions db;
  db.system.startText = "<start>";
  db.system.screenClearText = "<clear>";
  StartBench b(db);
  qx::StartRun(b.run);
  EXPECT_FALSE(b.run.fatal());
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdHilfe);
  EXPECT_FALSE(b.run.indexReworkNeeded);
  // The clear text appears twice, once before the banner and once more at the head of the help.
  EXPECT_EQ(b.console.Output(), "<start><clear>" + kBanner + Help(db.system));
  // The order is part of the check. Both locks come before the first read or write of their file,
  // and INV.QX0 is touched only after everything else is open.
  EXPECT_EQ(
      b.Operations(),
      (std::vector<std::string>{
          "open QXSYS.COM",     "read QXSYS.COM",      "close QXSYS.COM",     "exists B:BOOL.QX0",
          "create B:BOOL.QX0",  "lock B:BOOL.QX0",     "write B:BOOL.QX0",    "open B:DOC.QX0",
          "read B:DOC.QX0",     "open B:ACCESS.QX0",   "lock B:ACCESS.QX0",   "read B:ACCESS.QX0",
          "open B:TERM.QX0",    "exists B:DUMMY1.QX0", "create B:DUMMY1.QX0", "write B:DUMMY1.QX0",
          "write B:DUMMY1.QX0", "write B:DUMMY1.QX0",  "write B:DUMMY1.QX0",  "write B:DUMMY1.QX0",
          "exists B:INV.QX0",   "open B:INV.QX0",      "read B:INV.QX0"}));
  // The five writes in the list above add up to these 1280 zero bytes.
  EXPECT_EQ(b.dir.Read("B/DUMMY1.QX0"), std::string(1280, '\0'));
  EXPECT_EQ(b.run.station.workFileName, "B:WORK0.TXT");
  EXPECT_EQ(qx::GetState(b.run.history.control), qx::histfmt::kStateFresh);
  EXPECT_EQ(b.run.documents.documentHeader.bytes[0], 1) << "indexState as read";
  EXPECT_EQ(b.console.Reads(), 0);
}

TEST(StartRun, WorkFileNameIsCutToFourteenCharacters) {
  struct Case {
    std::string extension;
    std::string name;
  };
  // The drive, WORK0 and the dot take 8 of the 14 characters, which leaves 6 for the extension:
  // ABCDEFG loses its G. Without an extension the dot stays.
  for (const Case& c : {Case{"TXT", "C:WORK0.TXT"}, Case{"", "C:WORK0."},
                        Case{"ABCDEF", "C:WORK0.ABCDEF"}, Case{"ABCDEFG", "C:WORK0.ABCDEF"}}) {
    RunBench b;
    b.run.station.dataDrive = 'C';
    b.run.system.workFileExtension = c.extension;
    EXPECT_EQ(qx::WorkFileName(b.run), c.name);
  }
}

TEST(StartRun, UnfinishedRevisionEndsStartUpAfterOneMoreWait) {
  for (uint8_t revision : {0, 4, 1, 2, 255}) {
    SCOPED_TRACE(int{revision});
    DatabaseOptions db;
    db.revisionState = revision;
    StartBench b(db);
    qx::StartRun(b.run);
    // Only 0 and 4 let the run go on.
    const bool fails = revision != 0 && revision != 4;
    EXPECT_EQ(b.run.fatal(), fails);
    if (!fails) continue;
    EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden);
    EXPECT_EQ(b.console.Output(), kBanner + Help(db.system) +
                                      "\nDie vorherige \x9A"
                                      "berarbeitung wurde abnormal beendet.\n"
                                      "Eventuelle Fehler korrigieren und nochmal \x9A"
                                      "berarbeiten\n" +
                                      kWait);
    EXPECT_EQ(b.console.Reads(), 1);
    // The revision state is judged before the index check, so INV.QX0 has not been opened.
    EXPECT_FALSE(b.run.index.file.open);
  }
}

TEST(StartRun, UnbuiltIndexRestrictsTheRunAndLeavesInvAlone) {
  DatabaseOptions db;
  // With 0 here the run is marked as needing index rework but is not fatal, and nothing on the
  // console tells of it.
  db.indexState = 0;
  StartBench b(db);
  b.dir.Write("B/INV.QX0", std::string(512, '\x02'));  // would be reported as faulty
  qx::StartRun(b.run);
  EXPECT_FALSE(b.run.fatal());
  EXPECT_TRUE(b.run.indexReworkNeeded);
  EXPECT_EQ(b.console.Output(), kBanner + Help(db.system));
  // Not even an "exists" may name the file.
  for (const std::string& op : b.Operations()) EXPECT_EQ(op.find("INV"), std::string::npos) << op;
}

TEST(StartRun, FaultyRootBlockIsOnlyAWarning) {
  StartBench b;
  std::string index = b.dir.Read("B/INV.QX0");
  // Byte 4 of the first block holds the block kind, and 2 is not the kind of a root.
  index[4] = 2;
  b.dir.Write("B/INV.QX0", index);
  qx::StartRun(b.run);
  EXPECT_FALSE(b.run.fatal());
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdHilfe);
  EXPECT_EQ(b.console.Output(), kBanner + Help({}) + "\nSuchindex fehlerhaft\n");
}

TEST(StartRun, AfterAHandOverTheHelpComesLastAndTheHistoryIsKept) {
  for (uint8_t state : {5, 6}) {
    StartBench b;
    b.dir.Write("B/BOOL.QX0", HistoryFile(state));
    qx::StartRun(b.run);
    EXPECT_FALSE(b.run.fatal());
    EXPECT_EQ(b.console.Output(), kBanner + Help({}));
    EXPECT_EQ(qx::GetState(b.run.history.control), state);
    EXPECT_EQ(qx::GetCurrentFirst(b.run.history.control), 1);
    // Where the first run creates, locks and writes the history file, an existing one is opened,
    // locked and read. No write comes before DOC.QX0 is opened.
    const std::vector<std::string> ops = b.Operations();
    ASSERT_GE(ops.size(), 8u);
    EXPECT_EQ(ops[3], "exists B:BOOL.QX0");
    EXPECT_EQ(ops[4], "open B:BOOL.QX0");
    EXPECT_EQ(ops[5], "lock B:BOOL.QX0");
    EXPECT_EQ(ops[6], "read B:BOOL.QX0");
    EXPECT_EQ(ops[7], "open B:DOC.QX0");
  }
  // Any other state: a fresh record, and the help before the document files.
  StartBench other;
  other.dir.Write("B/BOOL.QX0", HistoryFile(1));
  qx::StartRun(other.run);
  // The file was there, but its state 1 does not mark a hand-over, so the old record gives way to
  // a fresh one.
  EXPECT_EQ(qx::GetState(other.run.history.control), qx::histfmt::kStateFresh);
  EXPECT_EQ(other.console.Output(), kBanner + Help({}));
}

// The text that came back is the document's text from the start of the run
// on (z 5 reads it), and ZEIGEN without a number starts behind it.
TEST(StartRun, ReturnedTextIsStoredBeforeTheHelpScreen) {
  DatabaseOptions db;
  db.documents = {{5, "FUENF\r\n"}, {6, "SECHS\r\n"}};
  db.slots[0] = {5, 0, 2};
  {
    StartBench b(db);
    b.dir.Write("B/BOOL.QX0", CarriedHistory({{1, "", {5, 6}}}, 2));
    b.dir.Write("B/WORK0.TXT", "NEU\r\n");
    qx::StartRun(b.run);
    ASSERT_FALSE(b.run.fatal());
    EXPECT_EQ(b.console.Output(), kBanner + Help({}));
    // The work file is deleted once its text has been stored.
    EXPECT_FALSE(b.dir.Exists("B/WORK0.TXT"));
    qx::TextChain chain;
    qx::CommandState command;
    command.commandCode = qx::kCmdZ;
    command.value = qx::SearchValueOf("5");
    ASSERT_TRUE(qx::FetchDocument(b.run.storage, b.run.documents, b.run.history, b.run.cursor,
                                  command, chain));
    // The text comes from the stored revision and not from DOC.QX0, which still has FUENF for
    // document 5.
    EXPECT_FALSE(chain.fromDocFile);
    // The text begins at byte 9 of the record, and its five characters end before byte 14.
    EXPECT_EQ(std::string(chain.record.begin() + 9, chain.record.begin() + 14), "NEU\r\n");
    command.commandCode = qx::kCmdZeigen;
    command.value = {};
    ASSERT_TRUE(qx::FetchDocument(b.run.storage, b.run.documents, b.run.history, b.run.cursor,
                                  command, chain));
    EXPECT_EQ(b.run.cursor.document, 6);
  }
  // A failure while storing ends start-up with the wait of its end.
  StartBench b(db);
  b.dir.Write("B/BOOL.QX0", CarriedHistory({{1, "", {5, 6}}}, 2));
  b.dir.Write("B/WORK0.TXT", "NEU\r\n");
  b.InjectFaults("fail write B:TERM.QX0");
  qx::StartRun(b.run);
  EXPECT_TRUE(b.run.fatal());
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden);
  // No help text stands between banner and report, which proves that storing comes first. The two
  // waits are that of the report and that of the end of start-up.
  EXPECT_EQ(b.console.Output(),
            kBanner + "Schreib/Lesefehler auf Datei: B:TERM.QX0 101\n" + kWait + kWait);
}

TEST(StartRun, ReportedFailuresStopWhereTheyOccur) {
  struct Case {
    std::string plan;
    std::string report;
    // Shows how far start-up got: 0 while the history file is being created, kCmdHilfe during the
    // document files, kCmdBeenden once the end of start-up has seen the failure.
    uint8_t code;
    int waits;                  // typed lines read
    std::string lastOperation;  // the last file operation of start-up
  };
  // The literal is split because the f after \x99 is a hex digit and would be read as part of the
  // escape.
  const std::string open =
      "Fehler beim \x99"
      "ffnen der Datei: ";
  const std::string io = "Schreib/Lesefehler auf Datei: ";
  // Unless a plan names a status, a failed create, open or lock reports 255, a read 100 and a
  // write 101. The number is padded to three places, so status 1 is preceded by two extra blanks.
  const Case cases[] = {
      {"fail create B:BOOL.QX0", open + "B:BOOL.QX0 255", 0, 1, "create B:BOOL.QX0"},
      {"fail open B:DOC.QX0", open + "B:DOC.QX0 255", qx::kCmdHilfe, 1, "open B:DOC.QX0"},
      {"fail read B:DOC.QX0 status 1", io + "B:DOC.QX0   1", qx::kCmdHilfe, 1, "read B:DOC.QX0"},
      // The change register's header: TERM.QX0 is still opened, then start-up stops.
      {"fail read B:ACCESS.QX0", io + "B:ACCESS.QX0 100", qx::kCmdHilfe, 1, "open B:TERM.QX0"},
      {"fail open B:TERM.QX0", open + "B:TERM.QX0 255", qx::kCmdHilfe, 1, "open B:TERM.QX0"},
      // Another run holds the change register: start-up stops at once and
      // closes what it opened of the database.
      {"fail lock B:ACCESS.QX0", open + "B:ACCESS.QX0 255", qx::kCmdHilfe, 1, "close B:DOC.QX0"},
      // From DUMMY1.QX0 on, the end of start-up waits once more.
      {"fail create B:DUMMY1.QX0", open + "B:DUMMY1.QX0 255", qx::kCmdBeenden, 2,
       "create B:DUMMY1.QX0"},
      {"fail write B:DUMMY1.QX0 #3", io + "B:DUMMY1.QX0 101", qx::kCmdBeenden, 2,
       "write B:DUMMY1.QX0"},
      {"fail open B:INV.QX0", open + "B:INV.QX0 255", qx::kCmdBeenden, 2, "open B:INV.QX0"},
      {"fail read B:INV.QX0", io + "B:INV.QX0 100", qx::kCmdBeenden, 2, "read B:INV.QX0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    StartBench b;
    b.InjectFaults(c.plan);
    qx::StartRun(b.run);
    EXPECT_TRUE(b.run.fatal());
    EXPECT_EQ(b.run.command.commandCode, c.code);
    std::string expected = c.report + "\n" + kWait;
    if (c.waits == 2) expected += kWait;
    const std::string out = b.console.Output();
    // Only the end of the output is compared, since banner and help may precede it. Without this
    // check a shorter output would make the unsigned difference below wrap around.
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
    EXPECT_EQ(b.console.Reads(), c.waits);
    EXPECT_EQ(b.Operations().back(), c.lastOperation);
  }
}

}  // namespace
}  // namespace qxtest
