// What the host refuses qxdb: a file-size limit, a memory limit, a standard
// output that cannot be written, files that are no regular files. Each ends
// in a report on stderr and a non-zero exit, never a signal or a hang, and
// leaves no partial file and no staging directory behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::RunQxdb;
using testing::RunScript;
using testing::ScratchDirectory;
using testing::WriteText;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("script.", 0) != 0 && name.rfind("qxdb.", 0) != 0) names.insert(name);
  }
  return names;
}

constexpr char kCorpus[] = "--documents 2000 --keywords 500 --seed 1";

TEST(ResourceFailures, AFileSizeLimitIsReportedAndLeavesNothing) {
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"$QXDB generate --documents 2000 --keywords 500 --seed 1 --out db",
       "qxdb: db: cannot write the database (B/DOC.QX0: cannot be written (File too large))\n"},
      {"$QXDB build corpus.qxt --synonyms corpus.syn --out db",
       "qxdb: db: cannot write the database (B/DOC.QX0: cannot be written (File too large))\n"},
      {"$QXDB export old --ris --out big.ris",
       "qxdb: big.ris: cannot be written (File too large)\n"},
      {"$QXDB generate --documents 2000 --keywords 500 --seed 1 --export fresh.qxt",
       "qxdb: fresh.qxt: cannot write the export: "},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    ASSERT_EQ(RunQxdb(std::string("generate ") + kCorpus + " --out old --export corpus.qxt", tmp),
              0);
    const std::set<std::string> before = Entries(tmp.path());
    std::string err;
    // 64 blocks of 512 bytes: far less than any of the outputs.
    EXPECT_EQ(RunScript(std::string("ulimit -f 64\n") + c.command + "\n", tmp, &err), 1)
        << c.command << ": " << err;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.command << ": " << err;
    EXPECT_EQ(Entries(tmp.path()), before) << c.command;
  }
}

TEST(ResourceFailures, RunningOutOfMemoryIsReportedAndLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
  ScratchDirectory tmp;
  std::string err;
  EXPECT_EQ(RunScript("ulimit -v 100000\n$QXDB generate --documents 32763 --keywords 1000000 "
                      "--seed 1 --keywords-per-document 16 --out db\n",
                      tmp, &err),
            1);
  EXPECT_EQ(err, "qxdb: out of memory\n");
  EXPECT_TRUE(Entries(tmp.path()).empty());
#endif
}

TEST(ResourceFailures, AStandardOutputThatCannotBeWrittenFailsTheCommand) {
  const char* commands[] = {
      "$QXDB check db >/dev/full", "$QXDB dump db >/dev/full",        "$QXDB check db >&-",
      "$QXDB --help >/dev/full",   "$QXDB build a.qxt --out db2 >&-",
  };
  for (const char* command : commands) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    std::string err;
    EXPECT_EQ(RunScript(std::string(command) + "\n", tmp, &err), 1) << command;
    EXPECT_NE(err.find("qxdb: standard output cannot be written"), std::string::npos)
        << command << ": " << err;
  }
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  std::string err;
  EXPECT_EQ(RunScript("$QXDB export db --ris >/dev/full\n", tmp, &err), 1);
  EXPECT_EQ(err, "qxdb: the RIS could not be written\nqxdb: standard output cannot be written\n");
}

// A data file replaced by something that is no regular file: check and dump
// refuse it by name and end at once; dump still lists the rest, and fails
// when the file refused is one it was to list (TERM.QX0 is listed only
// through the documents, BOOL.QX0 only when a run keeps one).
TEST(ResourceFailures, CheckAndDumpRefuseFilesThatAreNotRegularAndEnd) {
  const struct {
    const char* setup;
    const char* refused;
    int dumpStatus;
  } cases[] = {
      {"rm db/B/TERM.QX0 && mkfifo db/B/TERM.QX0", "B/TERM.QX0: is not a regular file; not read",
       0},
      {"rm db/B/INV.QX0 && ln -s /dev/zero db/B/INV.QX0", "B/INV.QX0: is a symbolic link; not read",
       1},
      {"mv db/B/DOC.QX0 doc && ln -s ../../doc db/B/DOC.QX0",
       "B/DOC.QX0: is a symbolic link; not read", 1},
      {"rm db/B/ACCESS.QX0 && mkdir db/B/ACCESS.QX0", "B/ACCESS.QX0: is not a regular file", 1},
      {"mkfifo db/B/BOOL.QX0", "B/BOOL.QX0: is not a regular file; not read", 0},
  };
  for (const auto& c : cases) {
    for (const char* command : {"check", "dump"}) {
      ScratchDirectory tmp;
      WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
      ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
      std::string err;
      const int status =
          RunScript(std::string(c.setup) + "\n$QXDB " + command + " db\n", tmp, &err, 20);
      EXPECT_EQ(status, std::string(command) == "check" ? 1 : c.dumpStatus)
          << c.setup << ": " << err;
      const std::vector<uint8_t> out = testing::ReadBytes(tmp / "script.out");
      EXPECT_NE(std::string(out.begin(), out.end()).find(c.refused), std::string::npos)
          << command << " after " << c.setup;
    }
  }
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  std::string err;
  EXPECT_EQ(RunScript("rm db/QXSYS.COM && mkfifo db/QXSYS.COM\n$QXDB dump db\n", tmp, &err, 20), 1);
  EXPECT_EQ(err,
            "qxdb: db: no QXSYS.COM with its drive directory (QXSYS.COM: is not a regular file; "
            "not read)\n");
}

// A file that is not there is listed as missing, and the dump that was to
// list it fails instead of reporting success.
TEST(ResourceFailures, DumpOfAMissingFileFails) {
  const struct {
    const char* removed;
    const char* part;
    int status;
  } cases[] = {
      {"B/INV.QX0", "--index", 1},     {"B/INV.QX0", "", 1},
      {"B/DOC.QX0", "--documents", 1}, {"B/ACCESS.QX0", "--access", 1},
      {"B/BOOL.QX0", "--history", 1},  {"B/BOOL.QX0", "", 0},
      {"B/BOOL.QX0", "--index", 0},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    std::error_code ignored;
    fs::remove(fs::path(tmp / "db") / c.removed, ignored);
    std::string out;
    EXPECT_EQ(RunQxdb(std::string("dump db ") + c.part, tmp, &out, testing::Shown::kAll), c.status)
        << c.removed << " " << c.part << ":\n"
        << out;
    const std::string name = std::string(c.removed).substr(2);
    if (c.status == 1) {
      EXPECT_NE(out.find(name + ": missing"), std::string::npos) << out;
    }
  }
}

// A source is read whole, so one that never ends (a link to /dev/zero) is
// cut off at a size no library's export reaches.
TEST(ResourceFailures, ASourceWithoutEndIsRefused) {
  for (const char* args : {"build zero.qxt --out db", "build a.qxt --synonyms zero.txt --out db"}) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
    fs::create_symlink("/dev/zero", tmp / "zero.qxt");
    fs::create_symlink("/dev/zero", tmp / "zero.txt");
    std::string err;
    EXPECT_EQ(RunScript(std::string("$QXDB ") + args + "\n", tmp, &err, 60), 1) << args;
    EXPECT_NE(err.find(": larger than 256 MiB, more than any source can hold\n"), std::string::npos)
        << args << ": " << err;
    EXPECT_FALSE(fs::exists(tmp / "db"));
  }
}

}  // namespace
}  // namespace qxdb
