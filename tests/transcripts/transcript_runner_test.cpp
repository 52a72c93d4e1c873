/*
 * Puts small sessions through RunTranscript and checks what comes back: the printed text, the exit
 * status, the fault log and the directory of the run. A TranscriptCase carries the files and input
 * and, where a test needs them, arguments, a fault plan or a setup callback. The result object
 * stands for the run's directory, which is expected to go when the object does. The last test
 * starts no run and exercises SameText alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/database_fixture.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

const std::string kConfigReadError = "Schreib/Lesefehler auf Datei: QXSYS.COM";

TEST(TranscriptRunner, MissingConfigurationEndsTheRunWithStatus1) {
  TranscriptCase c;
  c.files["B/DOC.QX0"] = "unused";
  c.input = "BEENDEN\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(FirstLine(r.output), kConfigReadError);
  // One character more than the message is compared, so the line feed must follow it directly.
  EXPECT_EQ(r.output.substr(0, kConfigReadError.size() + 1), kConfigReadError + "\n");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_TRUE(r.Exists("B/DOC.QX0"));
}

TEST(TranscriptRunner, ShortConfigurationIsRejectedLikeAMissingOne) {
  TranscriptCase c;
  c.files["QXSYS.COM"] = SystemFile().substr(0, 1279);
  c.input = "\n";
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(FirstLine(r.output), kConfigReadError);
  EXPECT_EQ(r.exitStatus, 1);
}

TEST(TranscriptRunner, VersionAndHelpPrintOneLineAndTouchNoFile) {
  for (const char* option : {"--version", "--help"}) {
    SCOPED_TRACE(option);
    TranscriptCase c;
    c.files["QXSYS.COM"] = "not a configuration";
    c.arguments = {option};
    const TranscriptResult r = RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 0);
    // On empty output size() - 1 wraps to npos, which is also what find returns, so the one-line
    // check below would pass without this assertion.
    ASSERT_FALSE(r.output.empty());
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    EXPECT_EQ(r.Files(), std::vector<std::string>{"QXSYS.COM"});
  }
}

TEST(TranscriptRunner, FaultBuildFailsTheChosenOperationAndLogsEveryOne) {
  TranscriptCase c;
  c.files = MinimalDatabase();
  c.faultPlan = "fail open qxsys.com";
  c.wantFaultLog = true;
  c.input = "\n";
  const TranscriptResult failed = RunTranscript(c);
  EXPECT_EQ(FirstLine(failed.output), kConfigReadError);
  EXPECT_EQ(failed.exitStatus, 1);
  ASSERT_FALSE(failed.faultLog.empty());
  EXPECT_EQ(failed.faultLog[0], "1 open QXSYS.COM");

  // The same case runs again with wantFaultLog still set, so the log now shows the operations of a
  // run in which no fault was planned.
  c.faultPlan.clear();
  c.input = "BEENDEN\n";
  const TranscriptResult good = RunTranscript(c);
  // The three-element slice below needs at least three entries, hence an assertion that ends the
  // test.
  ASSERT_GE(good.faultLog.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(good.faultLog.begin(), good.faultLog.begin() + 3),
      (std::vector<std::string>{"1 open QXSYS.COM", "2 read QXSYS.COM", "3 close QXSYS.COM"}));
  EXPECT_EQ(good.output.find(kConfigReadError), std::string::npos);
}

TEST(TranscriptRunner, LaysOutFilesRunsSetupAndCleansUp) {
  TranscriptCase c;
  c.files = MinimalDatabase();
  c.files["B/extra/NOTE"] = "n";
  std::string seenDir;
  c.setup = [&](const std::string& dir) {
    seenDir = dir;
    std::filesystem::create_directory(dir + "/C");
  };
  c.input = "BEENDEN\n";
  std::string dir;
  {
    TranscriptResult r = RunTranscript(c);
    // The path is copied because r is gone when the directory is looked for after the block.
    dir = r.dir;
    EXPECT_EQ(seenDir, r.dir);
    EXPECT_TRUE(std::filesystem::is_directory(r.dir + "/C"));
    ExpectFileBytes(r, "QXSYS.COM", SystemFile());
    ExpectFileBytes(r, "B/extra/NOTE", "n");
    const std::vector<std::string> files = r.Files();
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
    EXPECT_TRUE(std::find(files.begin(), files.end(), "B/INV.QX0") != files.end());
    // Both objects are destroyed at the end of the block; the move itself must leave the directory
    // in place.
    TranscriptResult moved = std::move(r);
    EXPECT_TRUE(moved.Exists("B/extra/NOTE"));
  }
  if (std::getenv("QX_KEEP_TRANSCRIPTS") == nullptr) {
    EXPECT_FALSE(std::filesystem::exists(dir));
  }
}

TEST(TranscriptRunner, SameTextPointsAtTheFirstDifferingLine) {
  EXPECT_TRUE(SameText("a\nb\n", "a\nb\n"));
  const ::testing::AssertionResult diff = SameText("one\ntwo\nthree\n", "one\ntwo\nTHREE\x1B\n");
  ASSERT_FALSE(diff);
  const std::string message = diff.message();
  EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  EXPECT_NE(message.find("- three"), std::string::npos) << message;
  EXPECT_NE(message.find("+ THREE\\x1B"), std::string::npos) << message;
  // A missing final line feed counts as a difference.
  EXPECT_FALSE(SameText("a\n", "a"));
}

}  // namespace
}  // namespace qxtest
