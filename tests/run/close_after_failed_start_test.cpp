/*
 * Makes start-up fail at one chosen file operation, then closes the run and compares the
 * operations of the close with the expected list. What the close does depends on how far start-up
 * came: files it had not opened must not appear, and a file it had not read in full is closed
 * without being written.
 */
#include <gtest/gtest.h>

#include "export/close_run.h"
#include "run/start_run.h"
#include "support/run_bench.h"

namespace qxtest {
namespace {

using Ops = std::vector<std::string>;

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
      {"fail create B:DUMMY1.QX0",
       Ops{"delete B:BOOL.QX0", "write B:ACCESS.QX0", "close B:ACCESS.QX0", "write B:DOC.QX0",
           "close B:DOC.QX0", "close B:TERM.QX0"}},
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
    // The log also holds what start-up did, so only the operations after this count belong to the
    // close.
    const size_t startOps = b.Operations().size();
    qx::CloseRun(b.run.storage, b.run.history, b.run.command.commandCode, b.run.documents,
                 b.run.index);
    const Ops ops = b.Operations();
    EXPECT_EQ(Ops(ops.begin() + startOps, ops.end()), c.close);
    // Even where the close writes these files, their bytes must come out as they were laid.
    EXPECT_EQ(b.dir.Read("B/DOC.QX0"), doc);
    EXPECT_EQ(b.dir.Read("B/ACCESS.QX0"), access);
    EXPECT_FALSE(b.dir.Exists("B/BOOL.QX0"));
  }
}

}  // namespace
}  // namespace qxtest
