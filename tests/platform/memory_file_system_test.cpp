// The memory file system answers every operation as the host's does: the
// same script of operations runs on both and must give the same statuses,
// bytes and directory answers.
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/host_file_system.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

// Runs the script and returns a transcript of every answer.
std::string Script(FileSystem& fs) {
  std::ostringstream out;
  FileHandle a = -1;
  FileHandle b = -1;
  uint8_t buffer[8] = {};
  const uint8_t bytes[] = {'A', 'B', 'C', 'D'};
  out << fs.Open("B:MISSING.QX0", OpenMode::kExisting, a) << ' ';
  out << fs.Open("C:DOC.QX0", OpenMode::kCreate, a) << ' ';  // no drive C
  out << fs.Open("B:..", OpenMode::kCreate, a) << ' ';
  out << fs.Open("B:A/B", OpenMode::kCreate, a) << ' ';
  out << fs.Open("B:doc.qx0", OpenMode::kExisting, a) << ' ';  // found whatever the case
  out << fs.Write(a, 10, bytes, 4) << ' ';                     // a gap of zeros
  out << fs.Read(a, 8, buffer, 8) << ' ';                      // partly past the end
  out << fs.Read(a, 10, buffer, 4) << ' ' << std::string(buffer, buffer + 4) << ' ';
  out << fs.Read(a, 0, buffer, 8) << ' ' << int{buffer[0]} << ' ';
  out << fs.Lock(a) << ' ' << fs.Close(a) << ' ' << fs.Close(a) << ' ';
  uint64_t size = 0;
  out << fs.SizeOf("b:DOC.qx0", size) << ' ' << size << ' ' << fs.Exists("B:Doc.Qx0") << ' ';
  out << fs.Open("B:DOC.QX0", OpenMode::kCreate, b) << ' ';  // emptied, spelled anew
  out << fs.SizeOf("B:DOC.QX0", size) << ' ' << size << ' ';
  out << fs.Read(b, 0, buffer, 1) << ' ';
  out << fs.CloseAndDelete(b) << ' ' << fs.Exists("B:DOC.QX0") << ' ';
  out << fs.Open("QX1.BAT", OpenMode::kCreate, b) << ' ' << fs.Write(b, 0, bytes, 2) << ' ';
  out << fs.Close(b) << ' ' << fs.Exists("qx1.bat") << ' ' << fs.Exists("B:QX1.BAT");
  return out.str();
}

TEST(MemoryFileSystem, AnswersLikeTheHost) {
  qxtest::TempDir dir;
  dir.Write("B/doc.qx0", "0123456789");
  HostFileSystem host(dir.path());
  MemoryFileSystem memory;
  memory.Put("B/doc.qx0", "0123456789");
  const std::string expected = Script(host);
  EXPECT_EQ(Script(memory), expected);
  EXPECT_EQ(expected, "255 255 255 255 0 0 1 0 ABCD 0 48 0 0 255 1 14 1 0 1 0 1 0 0 0 0 0 1 0")
      << "the host as the script expects it";
  EXPECT_EQ(memory.Files().count("B/DOC.QX0"), 0u);
  EXPECT_EQ(memory.Files().at("QX1.BAT"), "AB");
  EXPECT_EQ(dir.Read("QX1.BAT"), "AB");
}

// Renames and removals by name: missing files, bad names, another drive,
// a replaced file of another spelling, the new name as the program spells it.
std::string RenameScript(FileSystem& fs) {
  std::ostringstream out;
  FileHandle h = -1;
  const uint8_t bytes[] = {'N', 'E', 'W'};
  out << fs.Open("B:WORK0.TMP", OpenMode::kCreate, h) << ' ' << fs.Write(h, 0, bytes, 3) << ' ';
  out << fs.Close(h) << ' ';
  out << fs.Rename("B:MISSING", "B:WORK0.TXT") << ' ';
  out << fs.Rename("B:WORK0.TMP", "B:..") << ' ';
  out << fs.Rename("B:WORK0.TMP", "C:WORK0.TXT") << ' ';  // no drive C
  out << fs.Rename("b:work0.tmp", "B:WORK0.TXT") << ' ';  // replaces work0.txt
  out << fs.Exists("B:WORK0.TMP") << ' ' << fs.Exists("B:WORK0.TXT") << ' ';
  out << fs.Open("B:WORK0.TXT", OpenMode::kExisting, h) << ' ';
  uint8_t buffer[3] = {};
  out << fs.Read(h, 0, buffer, 3) << ' ' << std::string(buffer, buffer + 3) << ' ';
  out << fs.Close(h) << ' ';
  out << fs.Remove("B:MISSING") << ' ' << fs.Remove("B:..") << ' ';
  out << fs.Remove("b:Work0.Txt") << ' ' << fs.Exists("B:WORK0.TXT");
  return out.str();
}

// Every byte is at hand for a peek, and the peek stands until any file
// changes.
TEST(MemoryFileSystem, PeeksStandUntilAFileChanges) {
  MemoryFileSystem fs;
  fs.MakeDirectory("B");
  fs.Put("B/INV.QX0", std::string(1024, 'i'));
  FileHandle h = -1;
  FileHandle other = -1;
  ASSERT_EQ(fs.Open("B:INV.QX0", OpenMode::kExisting, h), 0);
  ASSERT_EQ(fs.Open("B:BOOL.QX0", OpenMode::kCreate, other), 0);
  uint64_t stamp = 0;
  const uint8_t* peeked = fs.PeekAhead(h, 512, 512, stamp);
  ASSERT_NE(peeked, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(peeked), 512), std::string(512, 'i'));
  uint64_t unused = 0;
  EXPECT_EQ(fs.PeekAhead(h, 600, 512, unused), nullptr);  // past the end
  EXPECT_TRUE(fs.StillAhead(h, stamp));
  uint8_t byte = 0;
  EXPECT_EQ(fs.Read(h, 0, &byte, 1), 0);
  EXPECT_TRUE(fs.StillAhead(h, stamp));
  EXPECT_EQ(fs.Write(other, 0, &byte, 1), 0);
  EXPECT_FALSE(fs.StillAhead(h, stamp));
}

TEST(MemoryFileSystem, RenamesAndRemovesLikeTheHost) {
  qxtest::TempDir dir;
  dir.Write("B/work0.txt", "OLD");
  HostFileSystem host(dir.path());
  MemoryFileSystem memory;
  memory.Put("B/work0.txt", "OLD");
  const std::string expected = RenameScript(host);
  EXPECT_EQ(RenameScript(memory), expected);
  EXPECT_EQ(expected, "0 0 0 255 255 255 0 0 1 0 0 NEW 0 255 255 0 0")
      << "the host as the script expects it";
  EXPECT_TRUE(dir.Files().empty());
  EXPECT_TRUE(memory.Files().empty());
}

// A file made only where its name is free, in any case, and a directory
// inside the drive's: an entry of the name, but no file to open, create,
// rename onto, size or remove.
std::string EntryScript(FileSystem& fs) {
  std::ostringstream out;
  FileHandle h = -1;
  const uint8_t bytes[] = {'O', 'N', 'E'};
  out << fs.Open("B:NEW.QX0", OpenMode::kCreateNew, h) << ' ' << fs.Write(h, 0, bytes, 3) << ' ';
  out << fs.Close(h) << ' ';
  out << fs.Open("b:new.qx0", OpenMode::kCreateNew, h) << ' ';
  uint64_t size = 0;
  out << fs.SizeOf("B:NEW.QX0", size) << ' ' << size << ' ';
  out << fs.Exists("B:SUB") << ' ' << fs.Exists("b:sub") << ' ';
  out << fs.Open("B:SUB", OpenMode::kExisting, h) << ' ';
  out << fs.Open("B:SUB", OpenMode::kCreate, h) << ' ';
  out << fs.Open("B:SUB", OpenMode::kCreateNew, h) << ' ';
  out << fs.Rename("B:NEW.QX0", "B:SUB") << ' ' << fs.Exists("B:NEW.QX0") << ' ';
  out << fs.SizeOf("B:SUB", size) << ' ' << fs.Remove("B:SUB") << ' ';
  out << fs.Open("B", OpenMode::kExisting, h) << ' ' << fs.Open("B", OpenMode::kCreate, h);
  return out.str();
}

TEST(MemoryFileSystem, EntriesThatAreNoFilesAndExclusiveCreationLikeTheHost) {
  qxtest::TempDir dir;
  dir.MakeDirectory("B/SUB");
  HostFileSystem host(dir.path());
  MemoryFileSystem memory;
  memory.MakeDirectory("B");
  memory.MakeDirectory("B/SUB");
  const std::string expected = EntryScript(host);
  EXPECT_EQ(EntryScript(memory), expected);
  EXPECT_EQ(expected, "0 0 0 255 1 3 1 1 255 255 255 255 1 0 255 255 255")
      << "the host as the script expects it";
  EXPECT_EQ(dir.Read("B/NEW.QX0"), "ONE");
  EXPECT_EQ(memory.Files().at("B/NEW.QX0"), "ONE");
}

}  // namespace
}  // namespace qx
