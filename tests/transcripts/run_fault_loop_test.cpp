// Every file operation of a run that starts up and ends with BEENDEN, failing
// in turn: the run ends with the failure's report, QX1.BAT sends the user to
// the main menu, the exit status is 1, and no file is touched that the run
// never opened.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

struct Operation {
  std::string op;
  std::string name;
};

Operation Parse(const std::string& line) {
  std::istringstream in(line);
  std::string number;
  Operation o;
  in >> number >> o.op >> o.name;
  return o;
}

std::string Report(const Operation& failed) {
  if (failed.name == "QXSYS.COM") return "Schreib/Lesefehler auf Datei: QXSYS.COM\n";
  std::string message = "Fehler bei Dateiabschluss: ";
  std::string status = " 255";
  if (failed.op == "open" || failed.op == "create")
    message =
        "Fehler beim \x99"
        "ffnen der Datei: ";
  if (failed.op == "read" || failed.op == "write") message = "Schreib/Lesefehler auf Datei: ";
  if (failed.op == "read") status = " 100";
  if (failed.op == "write") status = " 101";
  return message + failed.name + status + "\n" + kWait;
}

// Every operation other than an open or create falls on a file that an
// earlier open or create, other than the failed one, has opened.
void ExpectOnlyOpenedFilesTouched(const std::vector<std::string>& log, size_t failedIndex) {
  std::set<std::string> opened;
  for (size_t i = 0; i < log.size(); ++i) {
    const Operation o = Parse(log[i]);
    if (o.op == "open" || o.op == "create") {
      if (i != failedIndex) opened.insert(o.name);
    } else {
      EXPECT_TRUE(opened.count(o.name)) << log[i];
    }
  }
}

bool OpenedHistory(const std::vector<std::string>& log, size_t failedIndex) {
  for (size_t i = 0; i < log.size(); ++i) {
    const Operation o = Parse(log[i]);
    if (i != failedIndex && o.name == "B:BOOL.QX0" && (o.op == "open" || o.op == "create")) {
      return true;
    }
  }
  return false;
}

struct Database {
  const char* name;
  Files files;
};

// A first run (no history file, no DUMMY1.QX0) and a later one that finds
// both, the history file left with a state that is not a hand-over.
std::vector<Database> Databases() {
  Files later = BuiltDatabase();
  later["B/DUMMY1.QX0"] = std::string(1280, '\0');
  std::string history(1024, '\0');
  history[2] = 1;
  later["B/BOOL.QX0"] = history;
  return {{"first run", BuiltDatabase()}, {"later run", later}};
}

const char* kDataFiles[] = {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0"};

TEST(RunFaultLoop, EachOperationFailingOnce) {
  for (const Database& db : Databases()) {
    SCOPED_TRACE(db.name);
    TranscriptCase c;
    c.files = db.files;
    c.input = "BEENDEN\n";
    c.wantFaultLog = true;
    const TranscriptResult clean = RunTranscript(c);
    ASSERT_EQ(clean.exitStatus, 0);
    ASSERT_GT(clean.faultLog.size(), 20u);
    for (size_t n = 1; n <= clean.faultLog.size(); ++n) {
      const Operation failed = Parse(clean.faultLog[n - 1]);
      SCOPED_TRACE(clean.faultLog[n - 1]);
      c.faultPlan = "fail any #" + std::to_string(n);
      const TranscriptResult r = RunTranscript(c);
      ASSERT_GE(r.faultLog.size(), n);
      EXPECT_EQ(r.faultLog[n - 1], clean.faultLog[n - 1]);
      ExpectOnlyOpenedFilesTouched(r.faultLog, n - 1);
      for (const char* rel : kDataFiles) ExpectFileBytes(r, rel, db.files.at(rel));

      const bool unchecked = failed.op == "close" && failed.name == "QXSYS.COM";
      // An unreadable control record only makes the history file start anew.
      const bool startsAnew = failed.op == "read" && failed.name == "B:BOOL.QX0";
      if (unchecked || startsAnew) {
        EXPECT_EQ(r.output, clean.output);
        EXPECT_EQ(r.exitStatus, 0);
        ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
        continue;
      }
      const std::string report = Utf8(Report(failed));
      const size_t at = r.output.find(report);
      EXPECT_NE(at, std::string::npos) << r.output;
      EXPECT_EQ(r.output.find(report, at + 1), std::string::npos) << "reported once";
      EXPECT_EQ(r.exitStatus, 1);
      // The history file goes at the close, unless deleting it failed; one
      // left by an earlier run stays when this run never opened it.
      const bool historyOpened = OpenedHistory(r.faultLog, n - 1);
      EXPECT_EQ(r.Exists("B/BOOL.QX0"),
                failed.op == "delete" || (db.files.count("B/BOOL.QX0") && !historyOpened));
      if (failed.name != "QX1.BAT") {
        ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
      } else if (failed.op == "create") {
        EXPECT_FALSE(r.Exists("QX1.BAT"));
      } else if (failed.op == "write") {
        EXPECT_TRUE(kMenuBatch.starts_with(r.File("QX1.BAT")));
        EXPECT_NE(r.File("QX1.BAT"), kMenuBatch);
      }
    }
  }
}

TEST(RunFaultLoop, EveryOperationFailingFromTheNthOn) {
  for (const Database& db : Databases()) {
    SCOPED_TRACE(db.name);
    TranscriptCase c;
    c.files = db.files;
    c.input = "BEENDEN\n";
    c.wantFaultLog = true;
    const size_t count = RunTranscript(c).faultLog.size();
    for (size_t n = 1; n <= count; ++n) {
      SCOPED_TRACE(n);
      c.faultPlan = "fail any #" + std::to_string(n) + " always";
      const TranscriptResult r = RunTranscript(c);
      ASSERT_FALSE(r.timedOut);
      ExpectOnlyOpenedFilesTouched(r.faultLog, n - 1);
      for (const char* rel : kDataFiles) ExpectFileBytes(r, rel, db.files.at(rel));
      EXPECT_EQ(r.exitStatus, 1);
    }
  }
}

}  // namespace
}  // namespace qxtest
