/*
 * Runs the close of a session against real files and compares the exact list of file operations,
 * the console output and the files left behind. CloseBench opens everything as a started session
 * would have it and notes how many operations that took, so that CloseOperations() returns the
 * later ones alone. Each test then adjusts the state, calls CloseRun and measures the result
 * against kFullClose. The fatal flag in st tells whether any step failed.
 */
#include "export/close_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "documents/blank_text_file.h"
#include "documents/header_records.h"
#include "history/control_record.h"
#include "history/selection_cursor.h"
#include "storage/file_checks.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {
namespace {

using Ops = std::vector<std::string>;

// The files as a start-up that went through leaves them: the history file,
// the document files with both headers read, a blank DUMMY1.QX0, and the
// index unless it must be reworked. The plan's faults must fall on operations of the close;
// CloseOperations() leaves out those of the opening.
struct CloseBench : StorageBench {
  explicit CloseBench(const DatabaseOptions& db = {}, const std::string& plan = "")
      : StorageBench({"x", "y", "z"}) {
    Lay(MinimalDatabase(db));
    InjectFaults(plan);
    qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
    qx::OpenExisting(st, documents.doc, "B:DOC.QX0", 256);
    qx::ReadDocumentHeader(st, documents);
    qx::OpenExisting(st, documents.access, "B:ACCESS.QX0", 512);
    qx::ReadAccessHeader(st, documents);
    qx::OpenExisting(st, documents.term, "B:TERM.QX0", 256);
    qx::CreateBlankFile(st, documents.dummy1, "B:DUMMY1.QX0");
    if (db.indexState != 0) qx::OpenExisting(st, index.file, "B:INV.QX0", 512);
    EXPECT_FALSE(st.fatalFlag);
    // Drops whatever the opening printed, so that the tests compare only the output of the close.
    console.TakeOutput();
    startOperations = Operations().size();
  }
  Ops CloseOperations() const {
    const Ops ops = Operations();
    return Ops(ops.begin() + static_cast<std::ptrdiff_t>(startOperations), ops.end());
  }
  size_t startOperations = 0;
  qx::HistoryFile history;
  qx::SelectionCursor cursor;
  // With this command the close deletes the history file; the hand-over test sets kCmdVer instead,
  // and the file stays.
  uint8_t lastCommand = qx::kCmdBeenden;
  qx::DocumentFiles documents;
  qx::IndexFile index;
};

// The order matters: each header is written before its file is closed. TERM.QX0 has no header to
// write back. Only DUMMY1.QX0 and INV.QX0 are looked up on the disk before their close.
const Ops kFullClose = {"delete B:BOOL.QX0",   "write B:ACCESS.QX0", "close B:ACCESS.QX0",
                        "write B:DOC.QX0",     "close B:DOC.QX0",    "close B:TERM.QX0",
                        "exists B:DUMMY1.QX0", "close B:DUMMY1.QX0", "exists B:INV.QX0",
                        "close B:INV.QX0"};

TEST(CloseRun, WritesTheHeadersBackAndClosesEveryFile) {
  CloseBench b;
  b.documents.documentHeader.bytes[2] = 'D';
  b.documents.accessHeader.bytes[511] = 'A';
  qx::CloseRun(b.st, b.history, b.lastCommand, b.documents, b.index);
  EXPECT_EQ(b.CloseOperations(), kFullClose);
  EXPECT_EQ(b.console.Output(), "");
  EXPECT_FALSE(b.st.fatalFlag);
  EXPECT_FALSE(b.dir.Exists("B/BOOL.QX0"));
  // The document header is record 1 of DOC.QX0, so its byte 2 lies at 256 + 2 = 258. The access
  // header starts its file, and byte 511 is the last of its 512 bytes, which shows that the whole
  // record is written.
  EXPECT_EQ(b.dir.Read("B/DOC.QX0")[256 + 2], 'D');
  EXPECT_EQ(b.dir.Read("B/ACCESS.QX0")[511], 'A');
}

TEST(CloseRun, AcceptedHandOverKeepsTheHistoryFile) {
  CloseBench b;
  b.lastCommand = qx::kCmdVer;
  // The hand-over has written its record before the close.
  ASSERT_TRUE(qx::SaveHandOverState(b.st, b.history, b.cursor, qx::kCmdVer));
  qx::CloseRun(b.st, b.history, b.lastCommand, b.documents, b.index);
  // SaveHandOverState runs after the bench took its count, so its write comes first in the list.
  // The close itself differs in one step, a close in place of the delete, which makes 11
  // operations instead of 10.
  Ops expected = kFullClose;
  expected[0] = "close B:BOOL.QX0";
  expected.insert(expected.begin(), "write B:BOOL.QX0");
  EXPECT_EQ(b.CloseOperations(), expected);
  ASSERT_TRUE(b.dir.Exists("B/BOOL.QX0"));
  EXPECT_EQ(b.dir.Read("B/BOOL.QX0")[2], qx::kCmdVer);
}

TEST(CloseRun, EveryStepRunsAfterAFailedOne) {
  const std::string io = "Schreib/Lesefehler auf Datei: ";
  const std::string close = "Fehler bei Dateiabschluss: ";
  struct Case {
    std::string plan;
    std::string report;
  };
  const Case cases[] = {
      {"fail delete B:BOOL.QX0", close + "B:BOOL.QX0 255"},
      {"fail write B:ACCESS.QX0", io + "B:ACCESS.QX0 101"},
      {"fail close B:ACCESS.QX0", close + "B:ACCESS.QX0 255"},
      {"fail write B:DOC.QX0", io + "B:DOC.QX0 101"},
      {"fail close B:DOC.QX0", close + "B:DOC.QX0 255"},
      {"fail close B:TERM.QX0", close + "B:TERM.QX0 255"},
      {"fail close B:DUMMY1.QX0", close + "B:DUMMY1.QX0 255"},
      {"fail close B:INV.QX0", close + "B:INV.QX0 255"},
  };
  // Each case lets one operation fail. The list must still equal kFullClose, since the failed
  // operation is logged too and the steps behind it go on although the fatal flag is set. Exactly
  // one report appears; a failed write gives 101, a failed delete or close 255, and the delete is
  // reported as a failed close.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    CloseBench b({}, c.plan);
    qx::CloseRun(b.st, b.history, b.lastCommand, b.documents, b.index);
    EXPECT_EQ(b.CloseOperations(), kFullClose);
    EXPECT_EQ(b.console.Output(), c.report + "\n" + kWait);
    EXPECT_TRUE(b.st.fatalFlag);
  }
}

TEST(CloseRun, RestrictedRunAndVanishedDummyAreLeftAlone) {
  DatabaseOptions db;
  db.indexState = 0;
  CloseBench b(db);
  // Removed directly through the file system, so the removal is not among the logged operations.
  std::filesystem::remove(b.dir.PathOf("B/DUMMY1.QX0"));
  qx::CloseRun(b.st, b.history, b.lastCommand, b.documents, b.index);
  // The first seven operations end with the lookup of DUMMY1.QX0. As it is gone, its close is left
  // out without a report, and the index, never opened with indexState 0, is neither looked up nor
  // closed.
  EXPECT_EQ(b.CloseOperations(), Ops(kFullClose.begin(), kFullClose.begin() + 7));
  EXPECT_EQ(b.console.Output(), "");
  EXPECT_FALSE(b.st.fatalFlag);
}

}  // namespace
}  // namespace qxtest
