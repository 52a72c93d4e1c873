/*
 * Checks the list records that a search step leaves in the history file, byte by byte and through
 * the reader. A step's documents go into 512-byte records behind record 0, the control record;
 * FINDEN starts at record 1, and a refining step starts behind the current step. Writing does not
 * make a step current, so the tests call SetCurrentStep before they write a step that builds on
 * another. The failure tests place a fault or a record limit and compare the count, the report and
 * the file size.
 */
#include "history/step_list_writer.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history/step_list_reader.h"
#include "history_bench.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

using qxtest::Documents;
using qxtest::HistoryBench;
using qxtest::Record;

// The numbers stored in a record's list, read by its list length.
std::vector<uint16_t> ListOf(const Record& r) {
  // The header takes 20 bytes plus the search value, whose length is in byte 12. The list length
  // that ends the header counts bytes, not numbers, so 3 documents give 6 and the loop steps by 2.
  const size_t dataStart = 20 + r[12];
  const size_t length = GetBE16(&r[18 + r[12]]);
  std::vector<uint16_t> list;
  for (size_t p = dataStart; p < dataStart + length; p += 2) list.push_back(GetBE16(&r[p]));
  return list;
}

TEST(WriteStepList, FillsRecordsToTheirCapacityAndContinuesInTheNext) {
  struct Case {
    std::string value;
    int perRecord;
  };
  // The capacity is (512 - 20 - L) / 2, rounded down: 246 for no value, 236 for 20 characters.
  // "HAUS*" has 5, which leaves 487 bytes: 243 numbers and one byte over.
  for (const Case& c : {Case{"", 246}, Case{"ABCDEFGHIJKLMNOPQRS*", 236}, Case{"HAUS*", 243}}) {
    const size_t L = c.value.size();
    // The first size just fills one record; the second spills a single number into record 2.
    for (int n : {c.perRecord, c.perRecord + 1}) {
      SCOPED_TRACE(c.value + " " + std::to_string(n));
      HistoryBench bench;
      OpenHistoryFile(bench.st, bench.history,
                      qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
      const std::vector<uint16_t> docs = Documents(n);
      const StepListWritten w = bench.Write(kCmdFinden, c.value, docs);
      const uint16_t records = n > c.perRecord ? 2 : 1;
      EXPECT_EQ(w.first, 1);
      EXPECT_EQ(w.records, records);
      EXPECT_EQ(w.count, n);
      ASSERT_EQ(bench.FileBytes().size(), 512u * (1 + records));

      const Record r1 = bench.ReadBack(1);
      // Byte order differs within the header: the fields at 0 and 9 are little-endian, those
      // behind the value and the list itself big-endian.
      EXPECT_EQ(GetLE16(&r1[0]), 1);
      EXPECT_EQ(std::vector<uint8_t>(r1.begin() + 2, r1.begin() + 9), std::vector<uint8_t>(7, 0));
      EXPECT_EQ(GetLE16(&r1[9]), c.perRecord);
      EXPECT_EQ(r1[11], kCmdFinden);
      EXPECT_EQ(r1[12], L);
      EXPECT_EQ(std::string(r1.begin() + 13, r1.begin() + 13 + L), c.value);
      EXPECT_EQ(r1[13 + L], 0);
      EXPECT_EQ(GetBE16(&r1[14 + L]), c.perRecord);
      // This field tells whether the list goes on: 0x7FFF when another record follows, 0 in the
      // last one.
      EXPECT_EQ(GetBE16(&r1[16 + L]), n > c.perRecord ? 0x7FFF : 0);
      EXPECT_EQ(GetBE16(&r1[18 + L]), 2 * c.perRecord);
      // A full record's last number lies in its last two bytes.
      EXPECT_EQ(GetBE16(&r1[20 + L + 2 * (c.perRecord - 1)]), docs[c.perRecord - 1]);
      EXPECT_EQ(ListOf(r1), std::vector<uint16_t>(docs.begin(), docs.begin() + c.perRecord));
      if (records == 1) continue;

      const Record r2 = bench.ReadBack(2);
      EXPECT_EQ(GetLE16(&r2[0]), 2);
      EXPECT_EQ(GetLE16(&r2[9]), n);
      EXPECT_EQ(r2[11], kCmdFinden);
      // Key and entry kind repeat in every record.
      EXPECT_EQ(std::string(r2.begin() + 12, r2.begin() + 14 + L),
                std::string(r1.begin() + 12, r1.begin() + 14 + L));
      EXPECT_EQ(GetBE16(&r2[14 + L]), n);
      EXPECT_EQ(GetBE16(&r2[16 + L]), 0);
      EXPECT_EQ(GetBE16(&r2[18 + L]), 2);
      EXPECT_EQ(ListOf(r2), std::vector<uint16_t>{docs.back()});
      // Behind its list the record still holds the numbers of the one before.
      EXPECT_TRUE(std::equal(r2.begin() + 22 + L, r2.end(), r1.begin() + 22 + L));
    }
  }
}

TEST(WriteStepList, RefiningStepsLieBehindTheirSelectionAndFindenStartsAgainAtOne) {
  HistoryBench bench;
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  // A one-character value leaves room for 245 numbers, so 300 documents take two records (245 and
  // 55) and the next step must start at 1 + 2 = 3.
  const StepListWritten f = bench.Write(kCmdFinden, "A", Documents(300));
  ASSERT_EQ(f.records, 2);
  SetCurrentStep(bench.history.control, {f.first, f.records});

  const StepListWritten u = bench.Write(kCmdUnd, "B", Documents(5));
  EXPECT_EQ(u.first, 3);
  EXPECT_EQ(u.records, 1);
  const Record r3 = bench.ReadBack(3);
  EXPECT_EQ(GetLE16(&r3[0]), 3);
  EXPECT_EQ(r3[11], kCmdUnd);
  EXPECT_EQ(r3[13], 'B');
  SetCurrentStep(bench.history.control, {u.first, u.records});

  const StepListWritten o = bench.Write(kCmdOder, "", Documents(2, 9));
  EXPECT_EQ(o.first, 4);

  const Record old2 = bench.ReadBack(2), old3 = bench.ReadBack(3), old4 = bench.ReadBack(4);
  // FINDEN ignores the current step and overwrites record 1 only. Records 2 to 4 keep their old
  // bytes, because the file is not cut when a new search starts.
  const StepListWritten again = bench.Write(kCmdFinden, "C", Documents(1, 77));
  EXPECT_EQ(again.first, 1);
  EXPECT_EQ(again.records, 1);
  EXPECT_EQ(ListOf(bench.ReadBack(1)), std::vector<uint16_t>{77});
  EXPECT_EQ(bench.ReadBack(2), old2);
  EXPECT_EQ(bench.ReadBack(3), old3);
  EXPECT_EQ(bench.ReadBack(4), old4);
}

TEST(WriteStepList, NoDocumentsWritesNothing) {
  HistoryBench bench;
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  SetCurrentStep(bench.history.control, {1, 1});
  // This is a copy, so the comparison at the end shows that an empty list leaves the control
  // record alone as well as the file.
  const auto control = bench.history.control;
  const std::string before = bench.FileBytes();
  const StepListWritten w = bench.Write(kCmdFinden, "X", {});
  EXPECT_EQ(w.records, 0);
  EXPECT_EQ(w.count, 0);
  EXPECT_EQ(bench.FileBytes(), before);
  EXPECT_EQ(bench.history.control, control);
}

TEST(WriteStepList, FailedWriteIsReportedAndStoresNoFurtherNumber) {
  HistoryBench bench({""});
  // Write 1 is the control record at creation, 2 the first list record.
  bench.InjectFaults("fail write B:BOOL.QX0 #3");
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  int pulled = 0;
  const std::vector<uint16_t> docs = Documents(1000);
  // Counting the pulls shows when the writer stops asking. With no value, 1000 documents would
  // need five records (4 * 246 = 984), so a writer that went on after the failure would drain the
  // source.
  const DocumentSource counting = [&](uint16_t& d) {
    if (pulled == 1000) return false;
    d = docs[pulled++];
    return true;
  };
  const StepListWritten w =
      WriteStepList(bench.st, bench.history, kCmdFinden, SearchValueOf(""), counting);
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(w.records, 1);
  EXPECT_LT(pulled, 1000);
  EXPECT_EQ(bench.console.Output(), qxtest::IoReport(" 101"));
  // The control record and the first list record remain; the failed one adds nothing.
  EXPECT_EQ(bench.FileBytes().size(), 2 * 512u);
}

TEST(WriteStepList, NoRecordBehindTheLastRecordNumber) {
  HistoryBench bench({""});
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  // The next free record would be 32768, one past the highest record number, so the step is
  // refused before anything is written and the file keeps only its control record.
  SetCurrentStep(bench.history.control, {32767, 1});
  const StepListWritten w = bench.Write(kCmdNicht, "", Documents(3));
  EXPECT_EQ(w.records, 0);
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), qxtest::IoReport("   1"));
  EXPECT_EQ(bench.FileBytes().size(), 512u);
}

// A list from a source that touches no file is written in runs of records;
// what it leaves is what writing the records one at a time leaves: the same
// bytes, the same report on the record a failure meets, the same count.
TEST(WriteStepList, RunsOfRecordsLeaveWhatSingleRecordsLeave) {
  struct Outcome {
    std::string output;
    std::string bytes;
    StepListWritten written;
  };
  // "RUN*" leaves room for 244 numbers a record: 40 records take 9760 of the 9847 documents and
  // the 41st takes the last 87.
  const std::vector<uint16_t> docs = Documents(40 * 246 + 7, 1, 3);  // 41 records
  const auto write = [&docs](const std::string& plan, StepRef current, uint8_t command,
                             bool inRuns) {
    HistoryBench bench;
    if (!plan.empty()) bench.InjectFaults(plan);
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    SetCurrentStep(bench.history.control, current);
    Outcome o;
    if (inRuns) {
      size_t at = 0;
      o.written = WriteStepList(bench.st, bench.history, command, SearchValueOf("RUN*"),
                                DocumentBatchSource([&](uint16_t* documents, size_t room) {
                                  // A batch source fills at most the room it is given and returns
                                  // how many numbers it stored; 0 means the list has ended.
                                  size_t n = 0;
                                  while (n < room && at < docs.size()) documents[n++] = docs[at++];
                                  return n;
                                }));
    } else {
      o.written = bench.Write(command, "RUN*", docs);
    }
    o.output = bench.console.Output();
    o.bytes = bench.FileBytes();
    return o;
  };
  struct Case {
    std::string plan;  // write 1 is the control record at creation
    StepRef current;
    uint8_t command;
  };
  // List record n is write n + 1, so the faults at writes 17 and 18 fall on records 16 and 17,
  // either side of the border between two runs. In the last case the list starts at 32741, and its
  // 28th record would be number 32768.
  const Case cases[] = {
      {"", {1, 1}, kCmdFinden},
      {"fail write B:BOOL.QX0 #2", {1, 1}, kCmdFinden},   // the first list record
      {"fail write B:BOOL.QX0 #12", {1, 1}, kCmdFinden},  // inside the first run
      {"fail write B:BOOL.QX0 #17", {1, 1}, kCmdFinden},  // the first run's last record
      {"fail write B:BOOL.QX0 #18", {1, 1}, kCmdFinden},  // the second run's first
      {"fail write B:BOOL.QX0 #42", {1, 1}, kCmdFinden},  // the list's last record
      {"diskfull 30", {1, 1}, kCmdFinden},                // writes after the 30th fail
      {"", {32740, 1}, kCmdNicht},                        // record 32768 is past the end, in a run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan + " " + std::to_string(c.current.first));
    const Outcome single = write(c.plan, c.current, c.command, false);
    const Outcome runs = write(c.plan, c.current, c.command, true);
    EXPECT_EQ(runs.output, single.output);
    EXPECT_EQ(runs.bytes, single.bytes);
    EXPECT_EQ(runs.written.first, single.written.first);
    EXPECT_EQ(runs.written.records, single.written.records);
    EXPECT_EQ(runs.written.count, single.written.count);
    // Without this check a fault that never fired would go unnoticed, since two clean writes also
    // agree with each other.
    EXPECT_EQ(!single.output.empty(), !c.plan.empty() || c.current.first > 1);
  }
}

TEST(StepListReader, YieldsEveryNumberInOrderAcrossRecordsAndEnds) {
  HistoryBench bench;
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  bench.Write(kCmdFinden, "", Documents(7));  // a step before the one read
  SetCurrentStep(bench.history.control, {1, 1});
  // "WORT?" leaves room for 243 numbers, so 600 documents split into 243, 243 and 114 and the
  // reader has to cross two record borders.
  const std::vector<uint16_t> docs = Documents(600, 5, 7);
  const StepListWritten w = bench.Write(kCmdUnd, "WORT?", docs);
  ASSERT_EQ(w.first, 2);
  ASSERT_EQ(w.records, 3);

  StepListReader reader;
  std::vector<uint16_t> seen;
  // Start already delivers the first number, so the loop takes the document before it calls Next.
  // False means that no number was delivered.
  for (bool more = reader.Start(bench.st, bench.history, {w.first, w.records}); more;
       more = reader.Next(bench.st, bench.history)) {
    seen.push_back(reader.document);
  }
  EXPECT_EQ(seen, docs);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.Next(bench.st, bench.history));
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "");
}

}  // namespace
}  // namespace qx
