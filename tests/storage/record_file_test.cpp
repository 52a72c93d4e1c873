/*
 * Tests the record file calls against a bench directory in which drive B is the subdirectory B. A
 * RecordFile gets its name and record size when it is created or opened, and later calls address
 * it by record number or go on from its current position. Each call reports through the shared
 * bench.st.ioStatus, so the status has to be checked before the next call overwrites it. Closing
 * comes before the check of the finished file's contents.
 */
#include "storage/record_file.h"

#include <gtest/gtest.h>

#include "support/storage_bench.h"

namespace qx {
namespace {

using qxtest::StorageBench;

TEST(RecordFile, RandomRecordsLandAtTheirNumber) {
  StorageBench bench;
  bench.dir.MakeDirectory("B");
  RecordFile file;
  CreateRecordFile(bench.st, file, "B:INV.QX0", 512);
  // Stops the test here on failure, since every later step needs the open file.
  ASSERT_EQ(bench.st.ioStatus, 0);
  EXPECT_TRUE(file.open);
  EXPECT_EQ(file.name, "B:INV.QX0");
  std::vector<uint8_t> block(512, 0x42);
  // Record numbers start at 0, so this writes bytes 1024 to 1535 of a still empty file.
  WriteRecord(bench.st, file, 2, block.data());
  EXPECT_EQ(bench.st.ioStatus, 0);
  std::vector<uint8_t> back(512, 0);
  ReadRecord(bench.st, file, 2, back.data());
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_EQ(back, block);
  // Records 0 and 1 were never written and read as zeros. The buffer still holds 0x42 from the
  // read before, so the zeros must come from this call.
  ReadRecord(bench.st, file, 0, back.data());
  EXPECT_EQ(back, std::vector<uint8_t>(512, 0));
  // Record 3 would start at byte 1536, exactly the end of the file, and that gives status 1.
  ReadRecord(bench.st, file, 3, back.data());
  EXPECT_EQ(bench.st.ioStatus, 1);
  ReadRecord(bench.st, file, -1, back.data());
  EXPECT_NE(bench.st.ioStatus, 0);
  CloseRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_FALSE(file.open);
  EXPECT_EQ(bench.dir.Read("B/INV.QX0").size(), 3u * 512);
}

TEST(RecordFile, SequentialRecordsBytesAndText) {
  StorageBench bench;
  RecordFile work;
  CreateRecordFile(bench.st, work, "WORK0.TXT", 128);
  const std::string a(128, 'a'), b(128, 'b');
  // Sequential writes carry no record number; the position starts at record 0 and moves on by one
  // record per call.
  WriteNextRecord(bench.st, work, reinterpret_cast<const uint8_t*>(a.data()));
  WriteNextRecord(bench.st, work, reinterpret_cast<const uint8_t*>(b.data()));
  CloseRecordFile(bench.st, work);
  EXPECT_EQ(bench.dir.Read("WORK0.TXT"), a + b);

  RecordFile bytes;
  bench.dir.Write("WORK0.TXT", "xy");
  // With a record size of 1 the same file type serves as a byte stream.
  OpenRecordFile(bench.st, bytes, "WORK0.TXT", 1);
  EXPECT_EQ(ReadNextByte(bench.st, bytes), 'x');
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_EQ(ReadNextByte(bench.st, bytes), 'y');
  EXPECT_EQ(bench.st.ioStatus, 0);
  // The returned byte means nothing at the end of the file, so a caller has to look at the status.
  ReadNextByte(bench.st, bytes);
  EXPECT_NE(bench.st.ioStatus, 0);
  ReadNextByte(bench.st, bytes);  // stays at the end
  EXPECT_NE(bench.st.ioStatus, 0);
  CloseRecordFile(bench.st, bytes);

  RecordFile batch;
  CreateRecordFile(bench.st, batch, "QX1.BAT", 1);
  // A record size of 1 also keeps text free of padding: the file ends right after the last line
  // end.
  WriteText(bench.st, batch, "QXMENY\r\n");
  WriteText(bench.st, batch, "QX0\r\n");
  CloseRecordFile(bench.st, batch);
  EXPECT_EQ(bench.dir.Read("QX1.BAT"), "QXMENY\r\nQX0\r\n");
}

TEST(RecordFile, FilesThatAreNotOpen) {
  StorageBench bench;
  RecordFile file;
  // A failed open still stores the name, but leaves the file marked as not open.
  OpenRecordFile(bench.st, file, "B:DOC.QX0", 256);
  EXPECT_EQ(bench.st.ioStatus, 255);
  EXPECT_FALSE(file.open);
  EXPECT_EQ(file.name, "B:DOC.QX0");
  uint8_t buffer[256] = {};
  ReadRecord(bench.st, file, 0, buffer);
  EXPECT_NE(bench.st.ioStatus, 0);
  WriteRecord(bench.st, file, 0, buffer);
  EXPECT_NE(bench.st.ioStatus, 0);
  // Closing a file that is not open counts as success, so cleanup code needs no check of its own.
  // The same holds for closing with deletion.
  CloseRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 0);
  CloseAndDeleteRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_TRUE(bench.dir.Files().empty());
}

TEST(RecordFile, CloseAndDeleteRemovesItAndCreateEmptiesAnOldFile) {
  StorageBench bench;
  bench.dir.Write("BOOL.QX0", std::string(1024, 'h'));
  RecordFile file;
  // Creating over an old file drops its 1024 bytes at once, before anything is written.
  CreateRecordFile(bench.st, file, "BOOL.QX0", 512);
  EXPECT_EQ(bench.dir.Read("BOOL.QX0"), "");
  CloseAndDeleteRecordFile(bench.st, file);
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_FALSE(file.open);
  EXPECT_TRUE(bench.dir.Files().empty());
}

TEST(RecordFile, PartOfALastRecordThatTheFileHoldsOnlyInPart) {
  StorageBench bench;
  // The file has 131 bytes, so record 1 starts at byte 128 and holds just 3.
  bench.dir.Write("SAVE0001.QX0", std::string(128, 'a') + "bcd");
  RecordFile file;
  OpenRecordFile(bench.st, file, "SAVE0001.QX0", 128);
  std::string buffer(128, '\x1A');
  ReadRecordPart(bench.st, file, 1, reinterpret_cast<uint8_t*>(buffer.data()), 3);
  EXPECT_EQ(bench.st.ioStatus, 0);
  // The bytes behind the part that was read keep their old value, so a caller can fill the buffer
  // with end marks beforehand.
  EXPECT_EQ(buffer, "bcd" + std::string(125, '\x1A'));
  // One byte more than the file holds is an error, not a short read.
  ReadRecordPart(bench.st, file, 1, reinterpret_cast<uint8_t*>(buffer.data()), 4);
  EXPECT_EQ(bench.st.ioStatus, 1);
  CloseRecordFile(bench.st, file);
}

TEST(RecordFile, RenameAndRemoveByName) {
  StorageBench bench;
  bench.dir.Write("B/WORK0.TXT$", "new");
  bench.dir.Write("B/WORK0.TXT", "old");
  // Renaming replaces an existing target, so a new version can take the place of the old one in a
  // single call.
  RenameFile(bench.st, "B:WORK0.TXT$", "B:WORK0.TXT");
  EXPECT_EQ(bench.st.ioStatus, 0);
  EXPECT_EQ(bench.dir.Files(), std::vector<std::string>{"B/WORK0.TXT"});
  EXPECT_EQ(bench.dir.Read("B/WORK0.TXT"), "new");
  // The source is gone by now. The failed call leaves the target in place, as the successful
  // removal below shows.
  RenameFile(bench.st, "B:WORK0.TXT$", "B:WORK0.TXT");
  EXPECT_EQ(bench.st.ioStatus, 255);
  RemoveFile(bench.st, "B:WORK0.TXT");
  EXPECT_EQ(bench.st.ioStatus, 0);
  RemoveFile(bench.st, "B:WORK0.TXT");
  EXPECT_EQ(bench.st.ioStatus, 255);
  EXPECT_TRUE(bench.dir.Files().empty());
}

}  // namespace
}  // namespace qx
