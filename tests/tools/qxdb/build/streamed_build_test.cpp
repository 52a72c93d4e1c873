// qxdb build writes DOC.QX0 into a directory beside DIR while it reads the
// sources: whatever stops the build, nothing of it stays behind, and a build
// over an earlier database replaces it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::WriteText;

// Names of the direct entries only; subdirectories are not entered. The set makes the comparison
// independent of the order in which the file system lists them.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// Makes n RIS references with seven different keywords, Wort0 to Wort6. The abstract, if given, is
// the means to make each reference fill more text records.
std::string Records(int n, const std::string& abstract = "") {
  std::string ris;
  for (int i = 0; i < n; ++i) {
    ris += "TY  - JOUR\nTI  - Titel " + std::to_string(i) + "\nKW  - Wort" + std::to_string(i % 7) +
           "\n" + (abstract.empty() ? "" : "AB  - " + abstract + "\n") + "ER  - \n";
  }
  return ris;
}

TEST(StreamedBuild, AFailedBuildLeavesNothingBehind) {
  // In the first three cases many.ris comes first and is valid, so the build has good references
  // in hand when the later source fails.
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"many.ris missing.qxt --out db", "qxdb: missing.qxt: cannot be read\n"},
      {"many.ris late.qxt --out db", "qxdb: late.qxt:1: text before the first TITEL: line\n"},
      {"many.ris strict.qxt --strict --out db",
       "qxdb: strict.qxt:2: keyword '--' leaves no character a user can type\n"},
      {"many.ris --synonyms twice.txt --out db",
       "qxdb: twice.txt:2: synonym 'WORT1' already belongs to the group of twice.txt:1\n"},
      {"full.ris --out db", "DOC.QX0 is full: the first 3,640 of 3,700 references"},
      {"many.ris --out file", "qxdb: file: exists and is not a database directory; not replaced\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "many.ris", Records(600));
    // A 2,000-byte abstract needs 9 records of 247 bytes, as 8 hold only 1,976. 32,763 / 9 gives
    // 3,640 references with 3 records over, the figure in the expected message.
    WriteText(tmp / "full.ris", Records(3700, std::string(2000, 'a')));
    WriteText(tmp / "late.qxt", "Zeile\nTITEL: T\n");
    WriteText(tmp / "strict.qxt", "TITEL: X\nSTICHWORTE: Gut; --\n");
    WriteText(tmp / "twice.txt", "WORT1 WORT2\nWORT3 WORT1\n");
    WriteText(tmp / "file", "not a database\n");
    const std::set<std::string> before = Entries(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb(std::string("build ") + c.args, tmp, &err), 1) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
    std::set<std::string> after = Entries(tmp.path());
    // The run itself leaves its output in these two files, which did not exist when the names were
    // first taken.
    after.erase("qxdb.out");
    after.erase("qxdb.err");
    EXPECT_EQ(after, before) << c.args;
  }
}

TEST(StreamedBuild, ABuildOverAnEarlierDatabaseReplacesIt) {
  ScratchDirectory tmp;
  WriteText(tmp / "many.ris", Records(600));
  WriteText(tmp / "few.ris", Records(20));
  // The reference copy: the same source built into a directory that did not exist before.
  ASSERT_EQ(RunQxdb("build many.ris --out fresh", tmp), 0);
  // The earlier database differs in its documents and its drive, so anything kept from it would
  // show in the comparison with fresh.
  ASSERT_EQ(RunQxdb("build few.ris --drive c --out db", tmp), 0);
  ASSERT_EQ(RunQxdb("build many.ris --out db", tmp), 0);
  EXPECT_EQ(Entries(tmp / "db"), (std::set<std::string>{"QXSYS.COM", "B"}));
  for (const char* file : {"QXSYS.COM", "B/DOC.QX0", "B/INV.QX0", "B/ACCESS.QX0", "B/TERM.QX0"}) {
    // Comparing inside EXPECT_TRUE keeps a failure down to the file name instead of printing the
    // bytes of both files.
    EXPECT_TRUE(ReadBytes(tmp / ("db/" + std::string(file))) ==
                ReadBytes(tmp / ("fresh/" + std::string(file))))
        << file;
  }
  // Lists the scratch directory in full, so a leftover working directory or a set-aside copy of
  // the old database would fail the test.
  std::set<std::string> left = Entries(tmp.path());
  EXPECT_EQ(left,
            (std::set<std::string>{"db", "few.ris", "fresh", "many.ris", "qxdb.err", "qxdb.out"}));
}

}  // namespace
}  // namespace qxdb
