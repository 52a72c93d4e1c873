#include "export/close_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "history/control_record.h"
#include "run/start_run.h"
#include "support/run_bench.h"

namespace qxtest {
namespace {

using Ops = std::vector<std::string>;

// A run after a start-up that went through. The plan's faults must fall on
// operations of the close; CloseOperations() leaves out those of start-up.
struct CloseBench : RunBench {
  explicit CloseBench(const DatabaseOptions& db = {}, const std::string& plan = "")
      : RunBench({"x", "y", "z"}, db.system) {
    Lay(MinimalDatabase(db));
    InjectFaults(plan);
    qx::StartRun(run);
    EXPECT_FALSE(run.fatal());
    console.TakeOutput();
    startOperations = Operations().size();
    run.command.commandCode = qx::kCmdBeenden;
  }
  Ops CloseOperations() const {
    const Ops ops = Operations();
    return Ops(ops.begin() + static_cast<std::ptrdiff_t>(startOperations), ops.end());
  }
  size_t startOperations = 0;
};

const Ops kFullClose = {"delete B:BOOL.QX0",   "write B:ACCESS.QX0", "close B:ACCESS.QX0",
                        "write B:DOC.QX0",     "close B:DOC.QX0",    "close B:TERM.QX0",
                        "exists B:DUMMY1.QX0", "close B:DUMMY1.QX0", "exists B:INV.QX0",
                        "close B:INV.QX0"};

TEST(CloseRun, WritesTheHeadersBackAndClosesEveryFile) {
  CloseBench b;
  b.run.documents.documentHeader.bytes[2] = 'D';
  b.run.documents.accessHeader.bytes[511] = 'A';
  qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
               b.run.index);
  EXPECT_EQ(b.CloseOperations(), kFullClose);
  EXPECT_EQ(b.console.Output(), "");
  EXPECT_FALSE(b.run.fatal());
  EXPECT_FALSE(b.dir.Exists("B/BOOL.QX0"));
  EXPECT_EQ(b.dir.Read("B/DOC.QX0")[256 + 2], 'D');
  EXPECT_EQ(b.dir.Read("B/ACCESS.QX0")[511], 'A');
}

TEST(CloseRun, AcceptedHandOverKeepsTheHistoryFile) {
  CloseBench b;
  b.run.command.commandCode = qx::kCmdVer;
  // The hand-over has written its record before the close.
  ASSERT_TRUE(qx::SaveHandOverState(b.run.storage, b.run.history, b.run.cursor, qx::kCmdVer));
  qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
               b.run.index);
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    CloseBench b({}, c.plan);
    qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
                 b.run.index);
    EXPECT_EQ(b.CloseOperations(), kFullClose);
    EXPECT_EQ(b.console.Output(), c.report + "\n" + kWait);
    EXPECT_TRUE(b.run.fatal());
  }
}

TEST(CloseRun, RestrictedRunAndVanishedDummyAreLeftAlone) {
  DatabaseOptions db;
  db.indexState = 0;
  CloseBench b(db);
  std::filesystem::remove(b.dir.PathOf("B/DUMMY1.QX0"));
  qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
               b.run.index);
  EXPECT_EQ(b.CloseOperations(), Ops(kFullClose.begin(), kFullClose.begin() + 7));
  EXPECT_EQ(b.console.Output(), "");
  EXPECT_FALSE(b.run.fatal());
}

TEST(CloseRun, TouchesNothingThatStartUpDidNotOpenOrRead) {
  struct Case {
    std::string plan;
    Ops close;
  };
  const Case cases[] = {
      {"fail open QXSYS.COM", {}},
      {"fail create B:BOOL.QX0", {}},
      {"fail open B:DOC.QX0", {"delete B:BOOL.QX0"}},
      {"fail read B:DOC.QX0 short", {"delete B:BOOL.QX0", "close B:DOC.QX0"}},
      {"fail read B:ACCESS.QX0 short",
       {"delete B:BOOL.QX0", "close B:ACCESS.QX0", "write B:DOC.QX0", "close B:DOC.QX0",
        "close B:TERM.QX0"}},
      // Another run holds the change register: the database is that run's.
      {"fail lock B:ACCESS.QX0", {"delete B:BOOL.QX0"}},
      {"fail create B:DUMMY1.QX0", Ops(kFullClose.begin(), kFullClose.begin() + 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    RunBench b({"x", "y"});
    b.Lay(MinimalDatabase());
    const std::string doc = b.dir.Read("B/DOC.QX0");
    const std::string access = b.dir.Read("B/ACCESS.QX0");
    b.InjectFaults(c.plan);
    qx::StartRun(b.run);
    ASSERT_TRUE(b.run.fatal());
    const size_t startOps = b.Operations().size();
    qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
                 b.run.index);
    const Ops ops = b.Operations();
    EXPECT_EQ(Ops(ops.begin() + startOps, ops.end()), c.close);
    EXPECT_EQ(b.dir.Read("B/DOC.QX0"), doc);
    EXPECT_EQ(b.dir.Read("B/ACCESS.QX0"), access);
    EXPECT_FALSE(b.dir.Exists("B/BOOL.QX0"));
  }
}

}  // namespace
}  // namespace qxtest
