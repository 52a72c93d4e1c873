// The check of BOOL.QX0: the control record's steps and the frames of the
// step-list records they name.
#include <gtest/gtest.h>

#include "qxdb/check/database_check.h"
#include "tools/qxdb/history_image.h"

namespace qxdb {
namespace {

using testing::HistoryImage;
using testing::StepRecordImage;

// The current selection in records 1 and 2, the history's one step in
// record 3.
std::vector<StepRecordImage> SoundRecords() {
  // Vector index i is file record i + 1, because record 0 is the control record. The mark 0x7FFF
  // says that a step goes on in the next record. Records 2 and 3 each end their step, so they
  // leave the mark unset.
  return {{.own = 1, .mark = 0x7FFF, .documents = {5, 6}},
          {.own = 2, .documents = {7}},
          {.own = 3, .documents = {9}}};
}

// Joins the problems in the order found, so a comparison covers wording, number and order at once,
// and an empty string means that nothing was reported.
std::string Problems(const std::vector<uint8_t>& file) {
  CheckReport report;
  CheckHistory(file, report);
  std::string text;
  for (const std::string& p : report.problems) text += p + "\n";
  return text;
}

TEST(HistoryCheck, ASoundHistoryHasNoProblem) {
  EXPECT_EQ(Problems(HistoryImage(2, {1, 2}, {{3, 1}}, SoundRecords())), "");
  // A selection of {0, 0} names no records at all, so it is accepted, whereas {0, 1} in the next
  // test does name record 0 and is refused.
  EXPECT_EQ(Problems(HistoryImage(18, {0, 0}, {}, {})), "") << "a fresh control record";
}

TEST(HistoryCheck, EveryFaultOfTheStepsAndTheirFrames) {
  // Copies the sound records and alters one of them, chosen by vector index: with(2, ...) changes
  // file record 3. The copy keeps one case's change out of the next.
  const auto with = [](size_t record, auto change) {
    std::vector<StepRecordImage> records = SoundRecords();
    change(records[record]);
    return records;
  };
  // A step is {first record, count}: {3, 2} covers records 3 to 3 + 2 - 1 = 4, but the file ends
  // at record 3. The list lengths 490 and 492 are both even and lie on either side of the limit,
  // so size alone decides. A record shared by the selection and a history step is reported once
  // for each.
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    std::string problems;
  } cases[] = {
      {"shorter than the control record", std::vector<uint8_t>(511, 0),
       "BOOL.QX0: shorter than its control record (512 bytes)\n"},
      {"historyCount above 124", HistoryImage(2, {1, 2}, {}, SoundRecords(), 125),
       "BOOL.QX0 record 0: historyCount 125 exceeds 124\n"},
      {"current step behind the file", HistoryImage(2, {3, 2}, {}, SoundRecords()),
       "BOOL.QX0 record 0: the current selection names records 3 to 4 outside the file\n"},
      {"history step at record 0", HistoryImage(2, {1, 2}, {{0, 1}}, SoundRecords()),
       "BOOL.QX0 record 0: history step 1 names records 0 to 0 outside the file\n"},
      {"key length 21",
       HistoryImage(2, {1, 2}, {{3, 1}}, with(0, [](StepRecordImage& r) { r.keyLength = 21; })),
       "BOOL.QX0 record 1: key length 21 exceeds 20\n"},
      {"odd list length",
       HistoryImage(2, {1, 2}, {{3, 1}}, with(2, [](StepRecordImage& r) { r.listLength = 3; })),
       "BOOL.QX0 record 3: list length 3 does not fit the record\n"},
      {"list past the record",
       HistoryImage(2, {1, 2}, {{3, 1}}, with(2, [](StepRecordImage& r) { r.listLength = 492; })),
       "BOOL.QX0 record 3: list length 492 does not fit the record\n"},
      {"the longest list fits",
       HistoryImage(2, {1, 2}, {{3, 1}}, with(2, [](StepRecordImage& r) { r.listLength = 490; })),
       ""},
      {"continuation mark in the last record",
       HistoryImage(2, {1, 2}, {{3, 1}}, with(1, [](StepRecordImage& r) { r.mark = 0x7FFF; })),
       "BOOL.QX0 record 2: continuation mark 32767 in the last record of the current "
       "selection\n"},
      {"no continuation mark before the end",
       HistoryImage(2, {1, 2}, {{1, 2}}, with(0, [](StepRecordImage& r) { r.mark = 0; })),
       "BOOL.QX0 record 1: continuation mark 0 before the end of the current selection\n"
       "BOOL.QX0 record 1: continuation mark 0 before the end of history step 1\n"},
      {"a bad list and a bad mark in one record",
       HistoryImage(2, {3, 1}, {},
                    with(2,
                         [](StepRecordImage& r) {
                           // The selection {3, 1} makes record 3 a last record, where the mark 1
                           // is refused too. Both lines are expected, so a bad list must not keep
                           // the check from looking at the mark.
                           r.listLength = 1;
                           r.mark = 1;
                         })),
       "BOOL.QX0 record 3: list length 1 does not fit the record\n"
       "BOOL.QX0 record 3: continuation mark 1 in the last record of the current selection\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Problems(c.file), c.problems) << c.name;
}

}  // namespace
}  // namespace qxdb
