// The limits a build keeps so that the search can use what it writes: an
// index the search can number, names the hand-over line can carry, synonym
// groups whose expansion stays bounded. Each is refused with a message that
// names the limit, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qxdb/build/database_builder.h"
#include "qxdb/build/index_writer.h"
#include "qxdb/build/keyword_table.h"
#include "qxdb/check/database_check.h"
#include "storage/byte_order.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::WriteBytes;
using testing::WriteText;

// n entries of four-letter keys with 19 documents each: 50 bytes, one
// 50-byte leaf apiece, and 71 index entries to an inner block.
std::vector<KeywordEntry> OneLeafEntries(size_t n) {
  std::vector<KeywordEntry> entries;
  for (size_t i = 0; i < n; ++i) {
    // Writes i in base 26 from the last letter backwards, with 'A' for zero, so the keys come out
    // distinct and already ascending. For i = 27 the loop sets key[3] to 'B' and then key[2] to
    // 'B', giving AABB. Four letters are enough for 456,976 keys; a larger n would run k below
    // zero.
    std::string key(4, 'A');
    for (size_t k = 3, v = i; v > 0; --k, v /= 26) key[k] = static_cast<char>('A' + v % 26);
    KeywordEntry e{key, 0, {}};
    // The documents 5 to 23 are 19 numbers of two bytes, 38 bytes of data in each entry. Changing
    // the range or the key length changes how many entries share a leaf, and with it every block
    // count in the test below.
    for (uint16_t d = 5; d < 24; ++d) qx::AppendBE16(e.data, d);
    entries.push_back(std::move(e));
  }
  return entries;
}

// Both counts sit on the edge of the limit. At 71 entries to a block, 32304 leaves need 455 inner
// blocks, those need 7 more, and the root holds the 7: 455 + 7 = 462. The 455 blocks have room for
// 71 * 455 = 32305 entries, so one more leaf adds exactly one block and gives 32769.
TEST(IndexLimit, TheIndexEndsAtBlock32767) {
  IndexShape shape;
  shape.leafBytes = 50;
  // 32304 leaves, the root, the end block and 462 inner blocks: 32768.
  IndexFile fits;
  ASSERT_TRUE(MakeIndexFile(OneLeafEntries(32304), shape, fits).ok);
  EXPECT_EQ(fits.bytes.size(), 32768u * 512);
  IndexFile over;
  const Status st = MakeIndexFile(OneLeafEntries(32305), shape, over);
  EXPECT_FALSE(st.ok);
  // The refused call still reports how many blocks it would have needed, so the count can be
  // checked apart from the message text.
  EXPECT_EQ(over.blocksNeeded, 32769u);
  EXPECT_EQ(st.message,
            "INV.QX0 is full: the index needs 32,769 blocks of 512 bytes, and the search numbers "
            "them only up to 32767 (32,768 blocks); --leaf-bytes 500 fills every leaf");
}

// The same limit reached through the program: both commands share the sentence about the blocks,
// but each ends in advice that fits its own options. Exit status 1 marks input that does not fit,
// unlike the 2 for a bad option value further down.
TEST(IndexLimit, BuildAndGenerateRefuseAnIndexTooLargeAndLeaveNothing) {
  ScratchDirectory tmp;
  std::string keywords;
  // Makes K100000 to K199999, a hundred thousand different keywords of one document. With leaves
  // of only 50 bytes they need far more than 32,768 blocks.
  for (int i = 0; i < 100000; ++i) keywords += (i ? "; K" : "K") + std::to_string(100000 + i);
  WriteText(tmp / "many.qxt", "TITEL: Viele\nSTICHWORTE: " + keywords + "\n");
  const struct {
    const char* args;
    const char* hint;
  } cases[] = {
      {"build many.qxt --leaf-bytes 50 --out db",
       "; --leaf-bytes 500 fills every leaf; fewer "
       "keys fit: build without --title-keys"},
      {"generate --documents 32763 --keywords 1000000 --seed 1 --synonym-groups 100000 "
       "--keywords-per-document 16 --out db",
       "; ask for fewer with --keywords, --keywords-per-document or --synonym-groups\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(RunQxdb(c.args, tmp, &err), 1) << c.args;
    // The message is matched in two pieces, before and after the number of blocks needed, so the
    // exact count for these inputs is not fixed here.
    EXPECT_NE(err.find("INV.QX0 is full: the index needs "), std::string::npos) << err;
    EXPECT_NE(
        err.find("the search numbers them only up to 32767 (32,768 blocks)" + std::string(c.hint)),
        std::string::npos)
        << err;
    // Lists what is left in the scratch directory. A directory is read in no fixed order, hence
    // the sort; the expected names are the source and the two output files of the test's own
    // program run, so a db directory, even an empty or half-written one, fails the comparison.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"many.qxt", "qxdb.err", "qxdb.out"})) << c.args;
  }
}

// Damages a good index in two ways, one after the other: first too many blocks in the file, then a
// block number that points too far. The unchanged bytes are kept in sound, so the second damage
// does not sit on top of the first.
TEST(IndexLimit, CheckReportsBlocksPastTheLastTheSearchReads) {
  ScratchDirectory tmp;
  DatabaseInput in;
  SourceDocument d;
  d.title = "Haus";
  d.keywords = {{"Haus", {}}};
  in.documents = {d};
  BuildResult r;
  ASSERT_TRUE(BuildDatabase(in, tmp / "db", r).ok);
  std::vector<uint8_t> inv = ReadBytes(tmp / "db/B/INV.QX0");
  const std::vector<uint8_t> sound = inv;
  inv.resize(32769 * 512, 0);  // zero blocks behind the end block
  WriteBytes(tmp / "db/B/INV.QX0", inv);
  CheckSummary summary;
  CheckReport report = CheckDatabase(tmp / "db", summary);
  // Exactly one problem is expected: the surplus blocks are reported together by their count, not
  // one by one.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0],
            "INV.QX0: 32769 blocks; the search reads none past block 32767 (at most 32,768 "
            "blocks)");
  inv = sound;
  // Sets only the high byte of the little-endian child number. The low byte stays 0x01, so child 1
  // becomes 0x8001 = 32769, one past the highest block number a search can use plus one.
  inv[12 + 1 + 4] = 0x80;  // the root's only child: 0x8001
  WriteBytes(tmp / "db/B/INV.QX0", inv);
  report = CheckDatabase(tmp / "db", summary);
  // Other problems may follow from the lost child, so only the first one is compared here.
  ASSERT_FALSE(report.Sound());
  EXPECT_EQ(report.problems[0],
            "INV.QX0 block 0 entry 1: child 32769 lies past block 32767, the last the search "
            "reads");
}

TEST(HandOverNames, BuildRefusesNamesTheNextProgramLineCannotCarry) {
  // The value is shell text, because the arguments pass through a shell: quotes keep a blank or an
  // empty name as one argument, and printf makes the control characters. The column shown is how
  // the message prints the name, with a control byte as \x and two hex digits, so a carriage
  // return appears as \x0D.
  const struct {
    const char* option;
    const char* value;  // as the shell gives it
    const char* shown;
  } cases[] = {
      {"--work-extension", "../x", "../x"},
      {"--work-extension", "A/B", "A/B"},
      {"--work-extension", "A.B", "A.B"},
      {"--work-extension", "''", ""},
      {"--work-extension", "\"$(printf 'T\\rX')\"", "T\\x0DX"},
      {"--work-extension", "'T X'", "T X"},
      {"--hand-over-program", "\"$(printf 'ED\\tIT')\"", "ED\\x09IT"},
      {"--hand-over-program", "'QX EDIT'", "QX EDIT"},
      {"--hand-over-program", "'..\\EDIT'", "..\\EDIT"},
      {"--hand-over-program", "''", ""},
      {"--hand-over-program", "hex:51581A", "QX\\x1A"},
  };
  // Each case has its own directory, so a db found afterwards can only come from that case.
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
    std::string err;
    const std::string args = std::string("build a.qxt --out db ") + c.option + " " + c.value;
    // A name that cannot be used is an error of the command line and ends with status 2, although
    // the source itself would build.
    EXPECT_EQ(RunQxdb(args, tmp, &err), 2) << args;
    // The two options differ in the longest name allowed, 7 or 8 characters, and in the reason
    // given; the rest of the message is the same.
    const bool extension = std::string(c.option) == "--work-extension";
    EXPECT_EQ(err, std::string("qxdb: ") + c.option + " '" + c.shown + "' must be 1 to " +
                       (extension ? "7" : "8") + " letters, digits or _-$~ (" +
                       (extension ? "the work file WORK0.EXT stays in the drive directory"
                                  : "QX1.BAT names it in one line with the work file") +
                       ")\n")
        << args;
    EXPECT_FALSE(fs::exists(tmp / "db")) << args;
  }
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: Haus\n");
  // The counterpart that must succeed: the extension has exactly the allowed 7 characters and uses
  // each of the special ones. It needs no quotes, since a dollar sign before a tilde starts no
  // expansion and a tilde is expanded only at the start of a word.
  EXPECT_EQ(
      RunQxdb("build a.qxt --out db --work-extension A_1-$~b --hand-over-program QXEDIT2", tmp), 0);
}

TEST(HandOverNames, CheckReportsAConfigurationWhoseHandOversFail) {
  ScratchDirectory tmp;
  BuildResult r;
  DatabaseInput in;
  SourceDocument d;
  d.title = "Haus";
  d.keywords = {{"Haus", {}}};
  in.documents = {d};
  ASSERT_TRUE(BuildDatabase(in, tmp / "db", r).ok);
  std::vector<uint8_t> system = ReadBytes(tmp / "db/QXSYS.COM");
  const uint8_t extension[] = {4, '.', '.', '/', 'x'};
  // Each name is stored as a length byte followed by its characters. The program name at 0x478 has
  // one length byte and room for 8 characters, which ends right where the extension begins, at
  // 0x481.
  std::copy(std::begin(extension), std::end(extension), system.begin() + 0x481);
  const uint8_t program[] = {3, 'E', '\n', 'D'};
  std::copy(std::begin(program), std::end(program), system.begin() + 0x478);
  WriteBytes(tmp / "db/QXSYS.COM", system);
  CheckSummary summary;
  const CheckReport report = CheckDatabase(tmp / "db", summary);
  // The whole list is compared, so the two names must be the only problems, and the program is
  // reported before the extension although the bytes were written the other way round.
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "QXSYS.COM: hand-over program 'E\\x0AD' must be 1 to 8 letters, digits or _-$~ "
                "(QX1.BAT names it in one line with the work file); every hand-over fails",
                "QXSYS.COM: work file extension '../x' must be 1 to 7 letters, digits or _-$~ "
                "(the work file WORK0.EXT stays in the drive directory); every hand-over fails"}));
}

TEST(SynonymGroupLimit, AGroupHasAtMostTwoHundredNames) {
  // Runs once at the limit and once just past it: 200 names must build, 201 must be refused.
  for (const size_t names : {kMostSynonymNames, kMostSynonymNames + 1}) {
    ScratchDirectory tmp;
    std::string group;
    for (size_t i = 0; i < names; ++i) group += (i ? " S" : "S") + std::to_string(1000 + i);
    WriteText(tmp / "syn.txt", "# Gruppen\n" + group + "\n");
    WriteText(tmp / "a.qxt", "TITEL: Haus\nSTICHWORTE: S1000\n");
    std::string err;
    const int status = RunQxdb("build a.qxt --synonyms syn.txt --out db", tmp, &err);
    if (names == kMostSynonymNames) {
      EXPECT_EQ(status, 0) << err;
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err,
              "qxdb: syn.txt:2: a synonym group of 201 names; at most 200 (with SYN EIN every "
              "member a search takes brings in the whole group); split it into groups of "
              "related names\n");
    EXPECT_FALSE(fs::exists(tmp / "db"));
  }
}

}  // namespace
}  // namespace qxdb
