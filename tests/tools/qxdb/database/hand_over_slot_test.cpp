// A hand-over slot that nothing brings back: a run killed between writing
// the slot and keeping BOOL.QX0, or a work file gone, leaves the document in
// slot 0, and every later ver refuses it. qxdb check names it, and qxdb
// free-hand-over frees it under the lock a run of qxsuche takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::RunScript;
using testing::ScratchDirectory;
using testing::WriteText;

constexpr size_t kSlot0 = 12;  // ACCESS.QX0 record 0: slot 0's document word

// A database of two documents (5 and 6) whose run handed document 5 over:
// slot 0 holds it, BOOL.QX0 is kept in state 6, the work file waits.
void HandOverDocumentFive(const ScratchDirectory& tmp) {
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\nTITEL: Hof\nSTICHWORTE: Hof\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db --profile editor", tmp), 0);
  ASSERT_EQ(RunScript("cd db && printf 'ver 5\\n' | $QXSUCHE >/dev/null\n", tmp), 0);
  ASSERT_TRUE(fs::exists(tmp / "db/B/BOOL.QX0"));
  ASSERT_EQ(ReadBytes(tmp / "db/B/ACCESS.QX0").at(kSlot0), 5);
}

std::string Output(const ScratchDirectory& tmp, const std::string& file = "qxdb.out") {
  const std::vector<uint8_t> b = ReadBytes(tmp / file);
  return std::string(b.begin(), b.end());
}

TEST(HandOverSlot, CheckNamesASlotNothingBringsBack) {
  const struct {
    const char* name;
    const char* removed;
    const char* report;
  } cases[] = {
      {"the run killed before it kept BOOL.QX0", "db/B/BOOL.QX0",
       "ACCESS.QX0 record 0: hand-over slot 0 holds document 5, but no BOOL.QX0 kept by a "
       "hand-over (state 5 or 6) accounts for it: its text never comes back and every ver "
       "refuses it; qxdb free-hand-over frees the slot\n"},
      {"the work file gone", "db/B/WORK0.TXT",
       "ACCESS.QX0 record 0: hand-over slot 0 holds document 5 and BOOL.QX0 keeps its "
       "hand-over, but the work file B/WORK0.TXT is missing: its text never comes back and "
       "every ver refuses it; qxdb free-hand-over frees the slot\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    HandOverDocumentFive(tmp);
    ASSERT_EQ(RunQxdb("check db", tmp), 0) << "a hand-over on its way is sound";
    fs::remove(tmp / c.removed);
    EXPECT_EQ(RunQxdb("check db", tmp), 1) << c.name;
    EXPECT_EQ(Output(tmp), std::string(c.report) + "db: 1 violation(s)\n") << c.name;
  }
}

TEST(HandOverSlot, FreeHandOverFreesTheSlotSoThatTheDocumentCanBeHandedOverAgain) {
  for (const char* removed : {"db/B/BOOL.QX0", "db/B/WORK0.TXT"}) {
    ScratchDirectory tmp;
    HandOverDocumentFive(tmp);
    fs::remove(tmp / removed);
    std::vector<uint8_t> access = ReadBytes(tmp / "db/B/ACCESS.QX0");
    const bool kept = fs::exists(tmp / "db/B/BOOL.QX0");
    EXPECT_EQ(RunQxdb("free-hand-over db", tmp), 0) << removed;
    EXPECT_EQ(Output(tmp),
              "db: hand-over slot 0 freed (document 5); the document keeps the text it had "
              "before the hand-over\n");
    access[kSlot0] = 0;  // the document word alone, as a returned text clears it
    EXPECT_EQ(ReadBytes(tmp / "db/B/ACCESS.QX0"), access) << removed;
    EXPECT_EQ(fs::exists(tmp / "db/B/BOOL.QX0"), kept) << "the lock's own file is gone again";
    EXPECT_EQ(RunQxdb("check db", tmp), 0) << Output(tmp);
    // A run refuses a document in a slot with "Dokument 5"; now it hands it over.
    fs::remove(tmp / "db/B/BOOL.QX0");
    ASSERT_EQ(RunScript("cd db && printf 'ver 5\\n' | $QXSUCHE >../run.out\n", tmp), 0);
    EXPECT_EQ(Output(tmp, "run.out").find("Dokument 5"), std::string::npos);
    EXPECT_EQ(Output(tmp, "db/QX1.BAT"), "QXEDIT B:WORK0.TXT\r\nQX0\r\n");
    EXPECT_EQ(RunQxdb("free-hand-over db", tmp), 1) << "this one comes back";
  }
}

TEST(HandOverSlot, FreeHandOverLeavesWhatTheNextRunFreesAndWaitsForNoRun) {
  ScratchDirectory tmp;
  HandOverDocumentFive(tmp);
  const std::vector<uint8_t> access = ReadBytes(tmp / "db/B/ACCESS.QX0");
  std::string err;
  EXPECT_EQ(RunQxdb("free-hand-over db", tmp, &err), 1);
  EXPECT_EQ(err,
            "qxdb: db: hand-over slot 0 holds document 5, and B/BOOL.QX0 keeps its hand-over "
            "with the work file B/WORK0.TXT: the next run of qxsuche stores the returned text "
            "and frees the slot; not freed\n");
  // A run holds the lock on BOOL.QX0 (or on the change register) from its
  // start to its end.
  fs::remove(tmp / "db/B/WORK0.TXT");
  for (const char* locked : {"db/B/BOOL.QX0", "db/B/ACCESS.QX0"}) {
    const int fd = ::open((tmp / locked).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(RunQxdb("free-hand-over db", tmp, &err), 1) << locked;
    EXPECT_EQ(err, std::string("qxdb: db: a run of qxsuche holds the database (") + (locked + 3) +
                       " is locked); free the slot when it has ended\n");
    ::close(fd);
    EXPECT_EQ(ReadBytes(tmp / "db/B/ACCESS.QX0"), access) << locked;
  }
  // Without BOOL.QX0 the lock's file is made for the lock alone, and goes
  // again however the command ends.
  fs::remove(tmp / "db/B/BOOL.QX0");
  const int lockedAccess = ::open((tmp / "db/B/ACCESS.QX0").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(lockedAccess, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(RunQxdb("free-hand-over db", tmp), 1);
  EXPECT_FALSE(fs::exists(tmp / "db/B/BOOL.QX0")) << "removed on the way out";
  ::close(lockedAccess);
  EXPECT_EQ(RunQxdb("free-hand-over db", tmp), 0);
  EXPECT_EQ(RunQxdb("free-hand-over db", tmp), 0);
  EXPECT_EQ(Output(tmp), "db: hand-over slot 0 is free; nothing changed\n");
}

TEST(HandOverSlot, FreeHandOverOpensNoLink) {
  ScratchDirectory tmp;
  HandOverDocumentFive(tmp);
  fs::remove(tmp / "db/B/WORK0.TXT");
  fs::rename(tmp / "db/B/BOOL.QX0", tmp / "elsewhere");
  fs::create_symlink("../../elsewhere", tmp / "db/B/BOOL.QX0");
  const std::vector<uint8_t> elsewhere = ReadBytes(tmp / "elsewhere");
  std::string err;
  EXPECT_EQ(RunQxdb("free-hand-over db", tmp, &err), 1);
  EXPECT_EQ(err, "qxdb: B/BOOL.QX0: cannot be opened (a symbolic link)\n");
  EXPECT_EQ(ReadBytes(tmp / "elsewhere"), elsewhere);
  EXPECT_EQ(ReadBytes(tmp / "db/B/ACCESS.QX0").at(kSlot0), 5);
}

}  // namespace
}  // namespace qxdb
