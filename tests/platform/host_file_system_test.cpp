#include "platform/host_file_system.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qx {
namespace {

using qxtest::TempDir;

class HostFileSystemTest : public ::testing::Test {
 protected:
  HostFileSystemTest() : fs(dir.path()) {}

  std::string ReadAt(FileHandle h, uint64_t offset, size_t size, uint16_t& status) {
    std::string data(size, '\xEE');
    status = fs.Read(h, offset, reinterpret_cast<uint8_t*>(data.data()), size);
    return data;
  }

  TempDir dir;
  HostFileSystem fs;
};

TEST_F(HostFileSystemTest, BadNamesFailWithoutTouchingTheDisk) {
  dir.Write("B/DOC.QX0", "d");
  dir.Write("OUT", "o");
  const std::string names[] = {"",
                               "/",
                               "\\",
                               "B:",
                               ".",
                               "..",
                               "B:.",
                               "B:..",
                               "B:C:DOC",
                               "DOC:QX0",
                               "B/DOC.QX0",
                               "B\\DOC.QX0",
                               "../OUT",
                               "B:../OUT",
                               "A\x01"
                               "B",
                               "A\tB",
                               "A\x7F",
                               std::string("A\0B", 3),
                               "1:DOC.QX0"};
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    FileHandle h = -1;
    EXPECT_EQ(fs.Open(name, OpenMode::kExisting, h), 255);
    EXPECT_EQ(fs.Open(name, OpenMode::kCreate, h), 255);
    EXPECT_FALSE(fs.Exists(name));
    uint64_t size = 0;
    EXPECT_FALSE(fs.SizeOf(name, size));
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"B/DOC.QX0", "OUT"}));
  EXPECT_EQ(dir.Read("OUT"), "o");
}

TEST_F(HostFileSystemTest, MissingDriveDirectoryFailsEveryOpen) {
  FileHandle h = -1;
  EXPECT_EQ(fs.Open("Q:NEW.QX0", OpenMode::kCreate, h), 255);
  EXPECT_EQ(fs.Open("Q:NEW.QX0", OpenMode::kExisting, h), 255);
  EXPECT_EQ(fs.Open("MISSING", OpenMode::kExisting, h), 255);
  EXPECT_TRUE(dir.Files().empty());
}

TEST_F(HostFileSystemTest, ExistingFilesAreFoundInAnyCaseAndCreatedAsSpelled) {
  dir.Write("B/doc.qx0", "lower");
  FileHandle h = -1;
  ASSERT_EQ(fs.Open("b:DOC.QX0", OpenMode::kExisting, h), 0);
  uint16_t status = 0;
  EXPECT_EQ(ReadAt(h, 0, 5, status), "lower");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fs.Close(h), 0);

  // Creating replaces the file of the other spelling instead of adding a second one.
  ASSERT_EQ(fs.Open("B:DOC.QX0", OpenMode::kCreate, h), 0);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"B/DOC.QX0"});
  EXPECT_EQ(dir.Read("B/DOC.QX0"), "");

  // A name with code page 437 letters is spelled in UTF-8 on the host.
  ASSERT_EQ(fs.Open("B:L\x94SCH", OpenMode::kCreate, h), 0);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_TRUE(dir.Exists("B/L\xC3\xB6SCH"));
}

TEST_F(HostFileSystemTest, PositionedRecordsAndReadsPastTheEnd) {
  dir.MakeDirectory("B");
  FileHandle h = -1;
  ASSERT_EQ(fs.Open("B:BOOL.QX0", OpenMode::kCreate, h), 0);
  const std::string record(128, 'r');
  ASSERT_EQ(fs.Write(h, 3 * 128, reinterpret_cast<const uint8_t*>(record.data()), 128), 0);
  EXPECT_EQ(dir.Read("B/BOOL.QX0"), std::string(3 * 128, '\0') + record);

  uint16_t status = 0;
  EXPECT_EQ(ReadAt(h, 3 * 128, 128, status), record);
  EXPECT_EQ(status, 0);
  ReadAt(h, 4 * 128, 128, status);  // wholly past the end
  EXPECT_EQ(status, 1);
  ReadAt(h, 3 * 128 + 64, 128, status);  // half inside
  EXPECT_EQ(status, 1);
  ReadAt(h, 1ull << 40, 128, status);  // far away
  EXPECT_EQ(status, 1);

  EXPECT_EQ(fs.Close(h), 0);
  ReadAt(h, 0, 1, status);
  EXPECT_NE(status, 0);  // a closed handle reads nothing
  EXPECT_NE(fs.Close(h), 0);
}

TEST_F(HostFileSystemTest, CloseAndDeleteRemovesTheFile) {
  dir.Write("bool.qx0", "h");
  FileHandle h = -1;
  ASSERT_EQ(fs.Open("BOOL.QX0", OpenMode::kExisting, h), 0);
  EXPECT_EQ(fs.CloseAndDelete(h), 0);
  EXPECT_TRUE(dir.Files().empty());
  EXPECT_FALSE(fs.Exists("BOOL.QX0"));
}

}  // namespace
}  // namespace qx
