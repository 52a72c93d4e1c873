/*
 * Checks that CreateBlankFile leaves a file of five 256-byte zero records open, and how it stops
 * when the disk fills or the create fails. Scripted console lines answer the wait after a report,
 * and the results are read straight from the bench's directory.
 */
#include "documents/blank_text_file.h"

#include <gtest/gtest.h>

#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qx {
namespace {

using qxtest::kWait;
using qxtest::StorageBench;

TEST(CreateBlankFile, WritesFiveZeroRecordsAndStaysOpen) {
  StorageBench bench;
  bench.dir.Write("B/DUMMY1.QX0", "old contents");
  RecordFile file;
  CreateBlankFile(bench.st, file, "B:DUMMY1.QX0");
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_TRUE(file.open);
  EXPECT_EQ(bench.console.Output(), "");
  EXPECT_EQ(bench.dir.Read("B/DUMMY1.QX0"), std::string(5 * 256, '\0'));
}

TEST(CreateBlankFile, DiskFullAfterTwoRecordsLeavesTwoRecordsAndOneReport) {
  // The empty line answers the wait after the report; LEFT must stay unread, which shows that no
  // second report asked for a line.
  StorageBench bench({"", "LEFT"});
  FaultPlan plan;
  plan.diskFullAfterWrites = 2;
  bench.InjectFaults(plan);
  bench.dir.MakeDirectory("B");
  RecordFile file;
  CreateBlankFile(bench.st, file, "B:DUMMY1.QX0");
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "Schreib/Lesefehler auf Datei: B:DUMMY1.QX0 101\n" + kWait);
  EXPECT_EQ(bench.dir.Read("B/DUMMY1.QX0"), std::string(2 * 256, '\0'));
  EXPECT_EQ(bench.console.LinesLeft(), 1u);
}

TEST(CreateBlankFile, FailedCreateReportsOnceAndWritesNothing) {
  StorageBench bench({""});  // drive B has no directory
  RecordFile file;
  CreateBlankFile(bench.st, file, "B:DUMMY1.QX0");
  // The literal is split because a hex escape swallows the hex digits behind it, here the ff of
  // ffnen.
  EXPECT_EQ(bench.console.Output(),
            "Fehler beim \x99"
            "ffnen der Datei: B:DUMMY1.QX0 255\n" +
                kWait);
  EXPECT_FALSE(file.open);
  EXPECT_FALSE(bench.dir.Exists("B"));
}

}  // namespace
}  // namespace qx
