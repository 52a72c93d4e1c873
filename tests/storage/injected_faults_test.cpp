// The fault-injecting file system as the record files meet it: which
// operation fails, with which status, and what a failed one leaves.
#include <gtest/gtest.h>

#include "platform/fault_file_system.h"
#include "storage/record_file.h"
#include "support/storage_bench.h"

namespace qx {
namespace {

using qxtest::StorageBench;

// Gives each test two files of four 256-byte records. They are written straight into the directory
// before a plan is in force, so they neither count towards a rule nor appear in the log.
class FaultFileSystemTest : public ::testing::Test {
 protected:
  FaultFileSystemTest() {
    bench.dir.Write("B/DOC.QX0", std::string(4 * 256, 'd'));
    bench.dir.Write("B/TERM.QX0", std::string(4 * 256, 't'));
  }

  // Counting begins anew with each plan: a second Start in the same test finds its "#2" at the
  // second read after it.
  void Start(const std::string& plan) { bench.InjectFaults(plan); }

  // Statuses of reading records 0..count-1 of a file.
  std::vector<int> Reads(const std::string& name, int count) {
    RecordFile file;
    OpenRecordFile(bench.st, file, name, 256);
    std::vector<int> statuses;
    uint8_t buffer[256];
    for (int n = 0; n < count; ++n) {
      ReadRecord(bench.st, file, n, buffer);
      // The status has to be picked up here, because the next operation overwrites it.
      statuses.push_back(bench.st.ioStatus);
    }
    CloseRecordFile(bench.st, file);
    return statuses;
  }

  StorageBench bench;
};

// Operations count from 1, so "#2" hits record 1. A failed read gives 100 unless the rule names a
// status, and "always" extends the failure to the reads after it.
TEST_F(FaultFileSystemTest, NthOperationOnceOrAlways) {
  Start("fail read #2");
  EXPECT_EQ(Reads("B:DOC.QX0", 4), (std::vector<int>{0, 100, 0, 0}));
  Start("fail read #2 always status 7");
  EXPECT_EQ(Reads("B:DOC.QX0", 4), (std::vector<int>{0, 7, 7, 7}));
}

TEST_F(FaultFileSystemTest, ShortReadDeliversHalfTheRecordAndStatusOne) {
  Start("fail read B:DOC.QX0 short");
  RecordFile file;
  OpenRecordFile(bench.st, file, "B:DOC.QX0", 256);
  // Zeroed so that the half the short read does not fill can be told from the 128 bytes it
  // delivers.
  uint8_t buffer[256] = {};
  ReadRecord(bench.st, file, 0, buffer);
  EXPECT_EQ(bench.st.ioStatus, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 256),
            std::string(128, 'd') + std::string(128, '\0'));
  CloseRecordFile(bench.st, file);
}

// The three reads of DOC.QX0 come first and do not use up the count for TERM.QX0. The rule's
// lower-case name matches the upper-case one.
TEST_F(FaultFileSystemTest, RuleOnOneFileCountsOnlyThatFile) {
  Start("fail read b:term.qx0 #2");
  EXPECT_EQ(Reads("B:DOC.QX0", 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Reads("B:TERM.QX0", 3), (std::vector<int>{0, 100, 0}));
}

TEST_F(FaultFileSystemTest, FailedOpenAndCreateLeaveNoFile) {
  // Each line of a plan is a rule of its own. The failed open leaves the RecordFile fit for the
  // second attempt.
  Start("fail open B:DOC.QX0\nfail create\n");
  RecordFile file;
  OpenRecordFile(bench.st, file, "B:DOC.QX0", 256);
  EXPECT_EQ(bench.st.ioStatus, 255);
  EXPECT_FALSE(file.open);
  OpenRecordFile(bench.st, file, "B:DOC.QX0", 256);  // only the first open fails
  EXPECT_EQ(bench.st.ioStatus, 0);
  CloseRecordFile(bench.st, file);
  CreateRecordFile(bench.st, file, "B:NEW.QX0", 256);
  EXPECT_EQ(bench.st.ioStatus, 255);
  EXPECT_FALSE(bench.dir.Exists("B/NEW.QX0"));
}

TEST_F(FaultFileSystemTest, CloseAndDeleteFaults) {
  Start("fail close\nfail delete status 5");
  RecordFile file;
  OpenRecordFile(bench.st, file, "B:DOC.QX0", 256);
  CloseRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 255);
  // A failed close still gives the file up, so the same RecordFile can be opened again.
  EXPECT_FALSE(file.open);
  OpenRecordFile(bench.st, file, "B:TERM.QX0", 256);
  CloseAndDeleteRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 5);
  EXPECT_TRUE(bench.dir.Exists("B/TERM.QX0"));  // a failed delete leaves the file
}

TEST_F(FaultFileSystemTest, RenameAndRemoveFaultsNameEitherFile) {
  bench.dir.Write("B/WORK0.TMP", "w");
  // The rename rule names the new name and still matches, while the remove rule names no file and
  // counts removals of any: DOC.QX0 is the first, WORK0.TXT the second.
  Start("fail rename B:WORK0.TXT\nfail remove #2");
  EXPECT_EQ(bench.st.fs->Rename("B:WORK0.TMP", "B:WORK0.TXT"), 255);
  EXPECT_TRUE(bench.dir.Exists("B/WORK0.TMP"));
  EXPECT_EQ(bench.st.fs->Rename("B:WORK0.TMP", "B:WORK0.TXT"), 0);
  EXPECT_EQ(bench.st.fs->Remove("B:DOC.QX0"), 0);
  EXPECT_EQ(bench.st.fs->Remove("B:WORK0.TXT"), 255);
  EXPECT_TRUE(bench.dir.Exists("B/WORK0.TXT"));
  // Failed operations are logged and numbered like the others; here they are 1 and 4.
  EXPECT_EQ(bench.faults->Log(),
            (std::vector<std::string>{"1 rename B:WORK0.TMP B:WORK0.TXT",
                                      "2 rename B:WORK0.TMP B:WORK0.TXT", "3 remove B:DOC.QX0",
                                      "4 remove B:WORK0.TXT"}));
}

// Three writes of 128 bytes succeed, then each further one gives 101 without an "always". The file
// keeps the 384 bytes written before.
TEST_F(FaultFileSystemTest, DiskFullStopsEveryWriteAfterK) {
  Start("diskfull 3");
  RecordFile file;
  CreateRecordFile(bench.st, file, "B:SAVE00000.QX", 128);
  const std::string record(128, 's');
  std::vector<int> statuses;
  for (int n = 0; n < 5; ++n) {
    WriteNextRecord(bench.st, file, reinterpret_cast<const uint8_t*>(record.data()));
    statuses.push_back(bench.st.ioStatus);
  }
  CloseRecordFile(bench.st, file);
  EXPECT_EQ(statuses, (std::vector<int>{0, 0, 0, 101, 101}));
  EXPECT_EQ(bench.dir.Read("B/SAVE00000.QX"), std::string(3 * 128, 's'));
}

TEST_F(FaultFileSystemTest, LogNamesEveryOperationInOrder) {
  Start("fail read #2");
  Reads("b:doc.qx0", 2);
  RecordFile file;
  CreateRecordFile(bench.st, file, "QX1.BAT", 1);
  // Eight bytes go out as one logged write, although the record size is 1.
  WriteText(bench.st, file, "QXMENY\r\n");
  CloseAndDeleteRecordFile(bench.st, file);
  // Names appear as the caller spelled them, and closing with deletion is logged as a single
  // delete without a close before it.
  EXPECT_EQ(bench.faults->Log(),
            (std::vector<std::string>{"1 open b:doc.qx0", "2 read b:doc.qx0", "3 read b:doc.qx0",
                                      "4 close b:doc.qx0", "5 create QX1.BAT", "6 write QX1.BAT",
                                      "7 delete QX1.BAT"}));
}

}  // namespace
}  // namespace qx
