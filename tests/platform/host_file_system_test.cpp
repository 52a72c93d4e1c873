#include "platform/host_file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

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

// Reads that change between open files, and a file opened after another
// was closed, each get their own file's bytes; with read-ahead allowed too.
TEST_F(HostFileSystemTest, ReadsAlternatingBetweenFilesGetEachFilesBytes) {
  dir.Write("a.qx0", std::string(1024, 'a'));
  dir.Write("b.qx0", std::string(1024, 'b'));
  dir.Write("c.qx0", std::string(1024, 'c'));
  FileHandle a = -1, b = -1, c = -1;
  ASSERT_EQ(fs.Open("A.QX0", OpenMode::kExisting, a), 0);
  ASSERT_EQ(fs.Open("B.QX0", OpenMode::kExisting, b), 0);
  fs.AllowReadAhead(b, 16 * 1024);
  uint16_t status = 0;
  for (uint64_t offset = 0; offset < 1024; offset += 256) {
    EXPECT_EQ(ReadAt(a, offset, 256, status), std::string(256, 'a'));
    EXPECT_EQ(ReadAt(b, offset, 256, status), std::string(256, 'b'));
    EXPECT_EQ(ReadAt(a, offset, 256, status), std::string(256, 'a'));
  }
  EXPECT_EQ(fs.Close(b), 0);
  ReadAt(b, 0, 1, status);
  EXPECT_NE(status, 0);
  ASSERT_EQ(fs.Open("C.QX0", OpenMode::kExisting, c), 0);
  EXPECT_EQ(ReadAt(c, 512, 256, status), std::string(256, 'c'));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadAt(a, 512, 256, status), std::string(256, 'a'));
  EXPECT_EQ(status, 0);
}

// A run of records goes out in one write; where the file may grow no
// further, the failure lands on the record that meets it, with the records
// before it written whole, exactly as writing them one by one leaves them.
TEST_F(HostFileSystemTest, AWriteRunFailsOnTheRecordThatMeetsTheLimit) {
  dir.MakeDirectory("B");
  std::string records;
  for (char c = 'a'; c < 'a' + 8; ++c) records += std::string(512, c);
  const auto* data = reinterpret_cast<const uint8_t*>(records.data());
  struct Case {
    const char* name;
    rlim_t limit;  // bytes the file may have; 0: none
  };
  const Case cases[] = {
      {"none", 0}, {"at a record's end", 3 * 512}, {"inside a record", 5 * 512 + 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string left[2];
    uint16_t statuses[2] = {};
    size_t written[2] = {};
    for (int way = 0; way < 2; ++way) {
      FileHandle h = -1;
      ASSERT_EQ(fs.Open("B:RUN.QX0", OpenMode::kCreate, h), 0);
      rlimit before{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
      const auto previous = std::signal(SIGXFSZ, SIG_IGN);
      if (c.limit != 0) {
        rlimit limited = before;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
      }
      if (way == 0) {
        statuses[way] = fs.WriteRun(h, 0, data, 512, 8, written[way]);
      } else {
        // The same records one by one, as the base file system writes them.
        statuses[way] = fs.FileSystem::WriteRun(h, 0, data, 512, 8, written[way]);
      }
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
      std::signal(SIGXFSZ, previous);
      EXPECT_EQ(fs.Close(h), 0);
      left[way] = dir.Read("B/RUN.QX0");
    }
    EXPECT_EQ(statuses[0], statuses[1]);
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(written[0], c.limit == 0 ? 8u : c.limit / 512);
    EXPECT_EQ(statuses[0], c.limit == 0 ? kStatusOk : kStatusWriteFault);
  }
}

// A peek gives what was read ahead without reading, and its stamp says
// whether a read still gives those bytes: a new piece, a write and the start
// of a command each end that.
TEST_F(HostFileSystemTest, PeeksGiveWhatWasReadAheadWhileItStands) {
  std::string bytes;
  for (int r = 0; r < 64; ++r) bytes += std::string(512, static_cast<char>('A' + r % 26));
  dir.Write("inv.qx0", bytes);
  FileHandle h = -1;
  ASSERT_EQ(fs.Open("INV.QX0", OpenMode::kExisting, h), 0);
  uint64_t stamp = 0;
  EXPECT_EQ(fs.PeekAhead(h, 512, 512, stamp), nullptr);  // nothing read ahead
  fs.AllowReadAhead(h, 16 * 1024);
  uint16_t status = 0;
  ReadAt(h, 0, 512, status);
  ReadAt(h, 512, 512, status);  // in order: a piece from here on
  const uint8_t* peeked = fs.PeekAhead(h, 2 * 512, 512, stamp);
  ASSERT_NE(peeked, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(peeked), 512), bytes.substr(2 * 512, 512));
  EXPECT_EQ(fs.PeekAhead(h, 63 * 512, 512, stamp), nullptr);  // beyond the piece
  EXPECT_TRUE(fs.StillAhead(h, stamp));
  EXPECT_EQ(ReadAt(h, 2 * 512, 512, status), bytes.substr(2 * 512, 512));
  EXPECT_TRUE(fs.StillAhead(h, stamp));

  const std::string record(512, 'w');
  ASSERT_EQ(fs.Write(h, 40 * 512, reinterpret_cast<const uint8_t*>(record.data()), 512), 0);
  EXPECT_FALSE(fs.StillAhead(h, stamp));

  ReadAt(h, 3 * 512, 512, status);
  ReadAt(h, 4 * 512, 512, status);
  ASSERT_NE(fs.PeekAhead(h, 5 * 512, 512, stamp), nullptr);
  fs.ForgetReadAhead();
  EXPECT_FALSE(fs.StillAhead(h, stamp));
  EXPECT_EQ(fs.PeekAhead(h, 5 * 512, 512, stamp), nullptr);
}

TEST_F(HostFileSystemTest, CloseAndDeleteRemovesTheFile) {
  dir.Write("bool.qx0", "h");
  FileHandle h = -1;
  ASSERT_EQ(fs.Open("BOOL.QX0", OpenMode::kExisting, h), 0);
  EXPECT_EQ(fs.CloseAndDelete(h), 0);
  EXPECT_TRUE(dir.Files().empty());
  EXPECT_FALSE(fs.Exists("BOOL.QX0"));
}

// Whatever stands under a name inside a drive directory or the current
// directory, if it is not a regular file it is refused by every operation
// (255, or no size) and stays as it was: nothing behind a link is read,
// written, created or removed. A link is found whatever its case.
TEST_F(HostFileSystemTest, LinksAndOtherEntriesAreRefusedByEveryOperation) {
  namespace fs = std::filesystem;
  TempDir outside;
  outside.Write("private", "secret");
  outside.MakeDirectory("somewhere");
  const std::string privateFile = outside.PathOf("private");
  const std::string dangling = outside.PathOf("made-through-the-link");
  struct Case {
    const char* what;
    std::string rel;   // where the entry stands
    std::string name;  // the name the program uses
    std::function<void(const std::string&)> make;
  };
  const auto link = [](std::string target) {
    return [target](const std::string& at) { fs::create_symlink(target, at); };
  };
  const Case cases[] = {
      {"a link to a file outside", "B/WORK0.TXT", "B:WORK0.TXT", link(privateFile)},
      {"a link found in another case", "B/work0.txt$", "B:WORK0.TXT$", link(privateFile)},
      {"a dangling link", "B/SAVE0001.QX0", "B:SAVE0001.QX0", link(dangling)},
      {"a dangling link in the current directory", "QX1.BAT", "QX1.BAT", link(dangling)},
      {"a link to a directory", "B/BOOL.QX0", "B:BOOL.QX0", link(outside.PathOf("somewhere"))},
      {"a directory", "B/DUMMY1.QX0", "B:DUMMY1.QX0",
       [](const std::string& at) { fs::create_directory(at); }},
      {"a FIFO", "B/DOC.QX0", "B:DOC.QX0",
       [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir base;
    base.Write("B/OK.QX0", "ok");
    c.make(base.PathOf(c.rel));
    HostFileSystem host(base.path());
    FileHandle h = -1;
    EXPECT_TRUE(host.Exists(c.name)) << "an entry of the name is there";
    EXPECT_EQ(host.Open(c.name, OpenMode::kExisting, h), 255);
    EXPECT_EQ(host.Open(c.name, OpenMode::kCreate, h), 255);
    EXPECT_EQ(host.Open(c.name, OpenMode::kCreateNew, h), 255);
    uint64_t size = 0;
    EXPECT_FALSE(host.SizeOf(c.name, size));
    EXPECT_EQ(host.Rename("B:OK.QX0", c.name), 255);
    EXPECT_EQ(host.Rename(c.name, "B:OTHER.QX0"), 255);
    EXPECT_EQ(host.Remove(c.name), 255);
    EXPECT_TRUE(fs::exists(fs::symlink_status(base.PathOf(c.rel)))) << "the entry stays";
    EXPECT_EQ(base.Read("B/OK.QX0"), "ok");
    EXPECT_EQ(outside.Read("private"), "secret");
    EXPECT_FALSE(fs::exists(dangling));
  }
}

// The drive directory itself may be a link to wherever the database lies.
TEST_F(HostFileSystemTest, DriveDirectoryMayBeALink) {
  TempDir database;
  database.Write("DOC.QX0", "doc");
  std::filesystem::create_directory_symlink(database.path(), dir.PathOf("B"));
  FileHandle h = -1;
  uint16_t status = 0;
  ASSERT_EQ(fs.Open("B:DOC.QX0", OpenMode::kExisting, h), 0);
  EXPECT_EQ(ReadAt(h, 0, 3, status), "doc");
  EXPECT_EQ(fs.Close(h), 0);
  ASSERT_EQ(fs.Open("B:BOOL.QX0", OpenMode::kCreateNew, h), 0);
  EXPECT_EQ(fs.Lock(h), 0);
  EXPECT_EQ(fs.CloseAndDelete(h), 0);
  ASSERT_EQ(fs.Open("B:QX1.BAT", OpenMode::kCreate, h), 0);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_TRUE(database.Exists("QX1.BAT"));
  EXPECT_FALSE(database.Exists("BOOL.QX0"));
}

// A created file is a new one: where the name is taken, the new file is made
// under a name of its own and renamed over the old one, which keeps its
// bytes under any other name it has and leaves nothing behind; kCreateNew
// refuses a taken name and leaves the file alone.
TEST_F(HostFileSystemTest, CreatedFilesAreNewFilesAndExclusiveCreationRefusesATakenName) {
  dir.Write("B/SAVE0001.QX0", "old text");
  TempDir elsewhere;
  ASSERT_EQ(::link(dir.PathOf("B/SAVE0001.QX0").c_str(), elsewhere.PathOf("same").c_str()), 0);
  FileHandle h = -1;
  EXPECT_EQ(fs.Open("B:save0001.qx0", OpenMode::kCreateNew, h), 255);
  EXPECT_EQ(dir.Read("B/SAVE0001.QX0"), "old text");
  ASSERT_EQ(fs.Open("B:SAVE0001.QX0", OpenMode::kCreate, h), 0);
  const uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(fs.Write(h, 0, bytes, 3), 0);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(dir.Read("B/SAVE0001.QX0"), "new");
  EXPECT_EQ(elsewhere.Read("same"), "old text");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"B/SAVE0001.QX0"});
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir.PathOf("B"))) {
    entries.push_back(e.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"SAVE0001.QX0"}) << "no file of the making is left";
}

// A lock is held by one file system at a time, and a lock on a file that the
// directory no longer names fails: its holder removed it (the name goes
// before the lock does) or another file took its name.
TEST_F(HostFileSystemTest, LockHoldsOnlyForTheFileTheNameStillNames) {
  dir.Write("B/BOOL.QX0", "h");
  HostFileSystem other(dir.path());
  FileHandle mine = -1;
  FileHandle theirs = -1;
  ASSERT_EQ(fs.Open("B:BOOL.QX0", OpenMode::kExisting, mine), 0);
  ASSERT_EQ(other.Open("B:BOOL.QX0", OpenMode::kExisting, theirs), 0);
  EXPECT_EQ(fs.Lock(mine), 0);
  EXPECT_EQ(other.Lock(theirs), 255) << "held";
  EXPECT_EQ(fs.CloseAndDelete(mine), 0);
  EXPECT_EQ(other.Lock(theirs), 255) << "removed while the other waited";
  EXPECT_EQ(other.Close(theirs), 0);

  dir.Write("B/BOOL.QX0", "first");
  ASSERT_EQ(fs.Open("B:BOOL.QX0", OpenMode::kExisting, mine), 0);
  dir.Write("B/NEW", "second");
  ASSERT_EQ(::rename(dir.PathOf("B/NEW").c_str(), dir.PathOf("B/BOOL.QX0").c_str()), 0);
  EXPECT_EQ(fs.Lock(mine), 255) << "replaced";
  EXPECT_EQ(fs.CloseAndDelete(mine), 255) << "the name is another file's";
  EXPECT_EQ(dir.Read("B/BOOL.QX0"), "second");
}

}  // namespace
}  // namespace qx
