/*
 * Checks the batch file QX1.BAT that WriteExitBatch leaves behind: one line with what to start
 * next, then the line QX0, both ended by CR LF. The exit code chooses the first line, and injected
 * faults show what remains of the file when a step fails. Each failure is reported, waits for a
 * typed line and makes the run fatal.
 */
#include "run/exit_batch.h"

#include <gtest/gtest.h>

#include "support/run_bench.h"

namespace qxtest {
namespace {

TEST(WriteExitBatch, MainMenuAndHandOverLines) {
  struct Case {
    uint8_t exitCode;
    std::string program;
    std::string expected;
  };
  // The menu line ignores the hand-over program, here QXEDIT. An empty program still leaves the
  // blank before the work file name.
  const Case cases[] = {
      {qx::kExitToMenu, "QXEDIT", "QXMENY\r\nQX0\r\n"},
      {qx::kExitToHandOver, "EDIT", "EDIT C:WORK0.TXT\r\nQX0\r\n"},
      {qx::kExitToHandOver, "", " C:WORK0.TXT\r\nQX0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RunBench b;
    b.dir.Write("QX1.BAT", std::string(100, 'x'));  // replaced, not overwritten in place
    b.run.system.handOverProgram = c.program;
    b.run.station.workFileName = "C:WORK0.TXT";
    qx::WriteExitBatch(b.run, c.exitCode);
    EXPECT_EQ(b.dir.Read("QX1.BAT"), c.expected);
    EXPECT_EQ(b.console.Output(), "");
    EXPECT_FALSE(b.run.fatal());
  }
}

TEST(WriteExitBatch, FailuresAreReportedAndNoLineFollowsAFailedOne) {
  struct Case {
    std::string plan;
    std::string report;
    std::string left;  // QX1.BAT afterwards; "-" for none
  };
  // A plan without a number hits the first write, so the file exists but is empty. With #2 the
  // first line is already in it.
  const Case cases[] = {
      {"fail create QX1.BAT",
       "Fehler beim \x99"
       "ffnen der Datei: QX1.BAT 255",
       "-"},
      {"fail write QX1.BAT", "Schreib/Lesefehler auf Datei: QX1.BAT 101", ""},
      {"fail write QX1.BAT #2", "Schreib/Lesefehler auf Datei: QX1.BAT 101", "QXMENY\r\n"},
      {"fail close QX1.BAT", "Fehler bei Dateiabschluss: QX1.BAT 255", "QXMENY\r\nQX0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    RunBench b({"x"});
    b.InjectFaults(c.plan);
    qx::WriteExitBatch(b.run, qx::kExitToMenu);
    EXPECT_EQ(b.console.Output(), c.report + "\n" + kWait);
    EXPECT_TRUE(b.run.fatal());
    if (c.left == "-") {
      EXPECT_FALSE(b.dir.Exists("QX1.BAT"));
    } else {
      EXPECT_EQ(b.dir.Read("QX1.BAT"), c.left);
    }
  }
}

}  // namespace
}  // namespace qxtest
