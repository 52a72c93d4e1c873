// The listing of BOOL.QX0.
#include <gtest/gtest.h>

#include <sstream>

#include "qxdb/dump/database_dump.h"
#include "tools/qxdb/history_image.h"

namespace qxdb {
namespace {

using testing::HistoryImage;
using testing::StepRecordImage;

// DumpHistory works on the bytes of the file, so a listing can be tested without a database on
// disk.
std::string Dumped(const std::vector<uint8_t>& file) {
  std::ostringstream out;
  DumpHistory(file, out);
  return out.str();
}

// Steps are listed as first record + number of records, so 1+2 means records 1 and 2. Records that
// set no command are listed with command 1. The byte 0x84 is the DOS code page's a-umlaut and
// comes out as the UTF-8 pair C3 A4.
TEST(HistoryDump, ControlRecordStepsAndLists) {
  std::vector<uint8_t> file =
      HistoryImage(2, {1, 2}, {{3, 1}, {1, 2}},
                   {{.own = 1,
                     .cumulative = 2,
                     .key = "BAHNHOF",
                     .count = 3,
                     .mark = 0x7FFF,
                     .documents = {5, 6}},
                    {.own = 2, .command = 2, .cumulative = 3, .key = "\x84", .documents = {7}},
                    {.own = 3, .cumulative = 0, .key = "ZUG"}});
  // Control fields set by hand. The words are low byte first, so for values below 256 it is enough
  // to write the first byte.
  file[3] = 1;                  // synonym search
  file[8] = 7;                  // handed over: document 7
  file[10] = 2, file[12] = 40;  // resume at record 2, offset 40
  EXPECT_EQ(Dumped(file),
            "BOOL.QX0: 4 records of 512 bytes\n"
            "control: state 2, synonymSearch 1, current 1+2, handedOverDocument 7, resume 2/40, "
            "historyCount 2\n"
            "history 1: records 3+1\n"
            "history 2: records 1+2\n"
            "record 1: own 1, command 1, cumulative 2, value 'BAHNHOF', count 3, mark 32767, "
            "list 4: 5 6\n"
            "record 2: own 2, command 2, cumulative 3, value '\xC3\xA4', count 0, mark 0, list 2: "
            "7\n"
            "record 3: own 3, command 1, cumulative 0, value 'ZUG', count 0, mark 0, list 0:\n");
  // An empty file has no control record, so the line with the record count is the whole listing.
  EXPECT_EQ(Dumped({}), "BOOL.QX0: 0 records of 512 bytes\n");
}

TEST(HistoryDump, ACountPastTheStepRefsListsOnlyThose) {
  // The last argument overrides the stored count. The listing prints 200 as it stands but stops at
  // step 124, the last that the control record has room for.
  const std::string text = Dumped(HistoryImage(2, {0, 0}, {}, {}, 200));
  EXPECT_NE(text.find("historyCount 200\n"), std::string::npos) << text;
  EXPECT_NE(text.find("history 124: records 0+0\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("history 125:"), std::string::npos) << text;
}

TEST(HistoryDump, ARecordWithoutAFrameIsNamedNotRead) {
  // Record 1 has a key length over 20, record 2 an odd list length. The fields before the key are
  // still printed, and the bad first record does not stop the listing of the second.
  const std::string text = Dumped(HistoryImage(
      2, {1, 2}, {}, {{.own = 1, .keyLength = 21}, {.own = 2, .documents = {5}, .listLength = 3}}));
  EXPECT_NE(text.find("record 1: own 1, command 1, cumulative 0: the key or the list does not fit "
                      "the record\n"
                      "record 2: own 2, command 1, cumulative 0: the key or the list does not fit "
                      "the record\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace qxdb
