// Seeded corruptions of built databases, each found by the check with a
// message naming the block or record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "qxdb/build/database_builder.h"
#include "qxdb/check/database_check.h"
#include "qxdb/dump/database_dump.h"
#include "tools/qxdb/scratch_directory.h"
#include "tools/qxdb/small_databases.h"

namespace qxdb {
namespace {

using testing::ScratchDirectory;

// Patches bytes of a file at an offset.
void Patch(const std::string& path, size_t offset, std::vector<uint8_t> bytes) {
  // Opening with both in and out keeps the existing content, where out alone would truncate the
  // file. Every byte outside the patch has to stay as built, so that a case seeds one fault.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each problem ends in a newline, so a search for a message plus newline matches up to the end of
// the line: "exceeds 500" is not found inside "exceeds 5000".
std::string Joined(const CheckReport& r) {
  std::string out;
  for (const std::string& p : r.problems) out += p + "\n";
  return out;
}

// One row of the fault table: build input(), overwrite bytes at offset in file, expect message in
// the report. The file is a bare name, which the loop completes to db/B/.
struct Corruption {
  const char* name;
  std::function<DatabaseInput()> input;
  const char* file;
  size_t offset;
  // Raw bytes in stored order. In INV.QX0 the used length is low byte first, but document and
  // child numbers are high byte first, so {0x00, 0x06} in a document list is 6.
  std::vector<uint8_t> bytes;
  const char* message;  // one of the reported lines
};

TEST(DatabaseCorruption, CheckFindsEverySeededFault) {
  const auto three = testing::ThreeLevelInput;
  const auto mixed = testing::MixedInput;
  // Offsets are block * 512 in INV.QX0 and record * 256 in DOC.QX0, plus the place inside. In an
  // INV.QX0 block the used length is at 2, the kind at 4, and a position in a message counts from
  // 11. For "used length above 500", 0x02 goes into the high byte while the low byte stays 40: 2 *
  // 256 + 40 = 552. For "entry overflows", the list of 'A' starts at position 10 and is 40 long,
  // so it ends at 50, past the used length 48.
  const Corruption cases[] = {
      {"key order",
       three,
       "INV.QX0",
       7 * 512 + 12 + 1,
       {'Z'},
       "INV.QX0 block 7: key 'PBBBBBBBBB' is smaller than the key 'ZAAAAAAAAA' before it "
       "(block 7)"},
      {"child backwards",
       three,
       "INV.QX0",
       10 * 512 + 12 + 13 + 11,
       {0x00, 0x01},
       "INV.QX0 block 10 entry 2: child 1 is reached a second time"},
      {"chain cut short",
       three,
       "INV.QX0",
       2 * 512 + 4,
       {0x02},
       "INV.QX0 block 2: continuation of 'A' (leaf 1) expected, found a block of kind 2; the "
       "chain is cut short"},
      {"group chain cut",
       three,
       "INV.QX0",
       5 * 512 + 4,
       {0x00},
       "INV.QX0 block 5: continuation of 'M' (leaf 4) expected, found a block of kind 0; the "
       "chain is cut short"},
      {"entry overflows",
       three,
       "INV.QX0",
       1 * 512 + 2,
       {48, 0},
       "INV.QX0 block 1: entry 'A' at position 1: list length 40 runs past the used length 48"},
      // One case for every refusal of the block decoders.
      {"used length above 500",
       three,
       "INV.QX0",
       7 * 512 + 3,
       {0x02},
       "INV.QX0 block 7: used length 552 exceeds 500"},
      {"index entry past the used length",
       three,
       "INV.QX0",
       6 * 512 + 2,
       {7},
       "INV.QX0 block 6: index entry at position 5 runs past the used length 7"},
      {"keyword entry past the used length",
       three,
       "INV.QX0",
       8 * 512 + 2,
       {30},
       "INV.QX0 block 8: entry at position 21 runs past the used length 30"},
      {"key length 0",
       three,
       "INV.QX0",
       7 * 512 + 11 + 21,
       {0},
       "INV.QX0 block 7: entry at position 21: key length 0 (must be 1 to 20)"},
      {"key length 21",
       three,
       "INV.QX0",
       1 * 512 + 11 + 1,
       {21},
       "INV.QX0 block 1: entry at position 1: key length 21 (must be 1 to 20)"},
      {"odd document list",
       three,
       "INV.QX0",
       1 * 512 + 11 + 9,
       {39},
       "INV.QX0 block 1: entry 'A': list length 39 is not a positive even number"},
      {"empty document list",
       three,
       "INV.QX0",
       1 * 512 + 11 + 9,
       {0},
       "INV.QX0 block 1: entry 'A': list length 0 is not a positive even number"},
      {"document 0",
       three,
       "INV.QX0",
       1 * 512 + 11 + 11,
       {0},
       "INV.QX0 block 1: entry 'A': document number 0 at data byte 0 (must be 1 to 32767)"},
      {"document above 32767",
       three,
       "INV.QX0",
       1 * 512 + 11 + 10,
       {0x80},
       "INV.QX0 block 1: entry 'A': document number 32773 at data byte 0 (must be 1 to 32767)"},
      {"name of length 0",
       three,
       "INV.QX0",
       4 * 512 + 11 + 10,
       {0},
       "INV.QX0 block 4: entry 'M': name at data byte 0 has length 0 (1 to 20, inside the list)"},
      {"name of length 21",
       three,
       "INV.QX0",
       4 * 512 + 11 + 21,
       {21},
       "INV.QX0 block 4: entry 'M': name at data byte 11 has length 21 (1 to 20, inside the "
       "list)"},
      {"name past its list",
       three,
       "INV.QX0",
       7 * 512 + 11 + 19,
       {2},
       "INV.QX0 block 7: entry 'PAAAAAAAAA': name at data byte 0 has length 2 (1 to 20, inside "
       "the list)"},
      {"name past the list of a continuation part",
       three,
       "INV.QX0",
       5 * 512 + 11 + 10,
       {11},
       "INV.QX0 block 5: continuation of 'M': entry 'M': name at data byte 0 has length 11 (1 to "
       "20, inside the list)"},
      {"root kind",
       three,
       "INV.QX0",
       4,
       {0x02},
       "INV.QX0 block 0: kind 2; the root must be kind 0"},
      {"document chain into another",
       mixed,
       "DOC.QX0",
       7 * 256 + 3,
       {8, 0},
       "DOC.QX0 record 7: text 5 runs into the first record of text 8"},
      {"next outside",
       mixed,
       "DOC.QX0",
       6 * 256 + 3,
       {0x00, 0x70},
       "DOC.QX0 record 6: next record 28672 lies outside the file (10 records)"},
      {"revision state",
       mixed,
       "DOC.QX0",
       256 + 8,
       {7},
       "DOC.QX0 record 1: revisionState 7 (must be 0 or 4)"},
      {"entry count",
       mixed,
       "ACCESS.QX0",
       0,
       {1, 0},
       "ACCESS.QX0 record 0: entryCount 1 needs 1 entry records; the file has 0"},
      {"index document",
       mixed,
       "INV.QX0",
       512 + 11 + 16,
       {0x00, 0x06},
       "INV.QX0 block 1: entry 'BAHNHOF': document 6 is not a document (5 to highestDocument, "
       "chunk 1)"},
  };
  for (const Corruption& c : cases) {
    // A new directory and a new build for each case keep the faults from adding up.
    ScratchDirectory tmp;
    BuildResult r;
    // A failed build ends the whole test, as there is nothing to patch. The EXPECT below only
    // marks its case and lets the next ones run.
    ASSERT_TRUE(BuildDatabase(c.input(), tmp / "db", r).ok) << c.name;
    Patch(tmp / ("db/B/" + std::string(c.file)), c.offset, c.bytes);
    CheckSummary summary;
    const CheckReport report = CheckDatabase(tmp / "db", summary);
    // The message has to be among the reported lines but need not be the only one, since one
    // patched byte can break further rules.
    EXPECT_NE(Joined(report).find(std::string(c.message) + "\n"), std::string::npos)
        << c.name << ":\n"
        << Joined(report);
  }
}

TEST(DatabaseCorruption, ProgramExitsNonZeroAndNamesTheFault) {
  ScratchDirectory tmp;
  BuildResult r;
  ASSERT_TRUE(BuildDatabase(testing::ThreeLevelInput(), tmp / "db", r).ok);
  // Changes the kind of block 2, the same fault as "chain cut short" in the table.
  Patch(tmp / "db/B/INV.QX0", 2 * 512 + 4, {0x02});
  // After the cd, both db and out.txt are relative to the scratch directory. The redirection of
  // stderr stands second so that it follows stdout into the file.
  const std::string command =
      "cd " + tmp.path() + " && " QX_BINARY_DIR "/qxdb check db >out.txt 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status, not the exit code: WEXITSTATUS has a meaning only if WIFEXITED
  // holds. Asking for exactly 1 also tells a reported fault from a tool that crashed or could not
  // be started.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  std::ifstream out(tmp / "out.txt");
  std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("INV.QX0 block 2: continuation of 'A'"), std::string::npos) << text;
}

TEST(DatabaseCorruption, SurvivesGarbageInEveryBlock) {
  // Every used length, key length and child number at its worst: the check
  // must end and report, not read outside the file.
  ScratchDirectory tmp;
  BuildResult r;
  ASSERT_TRUE(BuildDatabase(testing::ThreeLevelInput(), tmp / "db", r).ok);
  for (size_t b = 0; b < 11; ++b) {
    // The bytes read 0x01F4 = 500, the largest used length accepted, so the header is not refused
    // and the decoders go on into the entries. The kind at offset 4 is left alone.
    Patch(tmp / "db/B/INV.QX0", b * 512 + 2, {0xF4, 0x01});  // used 500
    // In a leaf such as block 1 this offset holds the first key length, which becomes 255 where 20
    // is the limit.
    Patch(tmp / "db/B/INV.QX0", b * 512 + 12, {0xFF, 0xFF, 0xFF, 0xFF});
  }
  // The next-record word sits at offset 3, low byte first. A walk along this chain that did not
  // notice the repeat would never end.
  Patch(tmp / "db/B/DOC.QX0", 5 * 256, {0x01, 0x00, 0x20, 0x05, 0x00});  // next: itself
  CheckSummary summary;
  const CheckReport report = CheckDatabase(tmp / "db", summary);
  EXPECT_FALSE(report.Sound());
  std::ostringstream dump;
  // The dump has to get through the same damage and still succeed. Finding block 10 in its text
  // shows that it reached the last patched block.
  EXPECT_TRUE(DumpDatabase(tmp / "db", DumpPart::kAll, dump));
  EXPECT_NE(dump.str().find("block 10: inner, used 500"), std::string::npos);
  EXPECT_NE(Joined(report).find("DOC.QX0 record 5: text 5 runs into the first record of text 5"),
            std::string::npos)
      << Joined(report);
}

}  // namespace
}  // namespace qxdb
