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

}  // namespace
}  // namespace qx
