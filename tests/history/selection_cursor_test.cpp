/*
 * Tests walking and resuming a selection whose document list spans two records, with the cursor
 * and with StepListReader. The control record names the step by first record and count; in each
 * list record a length bounds the numbers and a mark tells whether the next record continues the
 * list. SelectionBench sets up such a step, and the tests then damage records or positions and
 * expect one report and a fatal end. The control record is changed in memory, list records through
 * the file.
 */
#include "history/selection_cursor.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history/step_list_reader.h"
#include "history_bench.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

using qxtest::HistoryBench;
using qxtest::Record;

const std::string& kNoMore = qxtest::kNoMoreDocumentsLine;

// A FINDEN selection of 247 documents: 246 in record 1, one in record 2.
struct SelectionBench : HistoryBench {
  // The member docs is declared below but initialized before this body runs, so the list can be
  // written from it here.
  explicit SelectionBench(std::vector<std::string> typed = {}) : HistoryBench(std::move(typed)) {
    OpenHistoryFile(st, history, qx::HistoryFileName(station.dataDrive, station.stationSuffix));
    const StepListWritten w = Write(kCmdFinden, "", docs);
    // A list record has 20 bytes before the numbers when the search value is empty: 512 - 20 = 492
    // bytes, or 246 numbers. The 247th opens record 2.
    EXPECT_EQ(w.records, 2);
    SetCurrentStep(history.control, {w.first, w.records});
    SetState(history.control, kCmdFinden);
  }

  // Every document from the first on, as the selection commands walk them.
  std::vector<uint16_t> Walk() {
    std::vector<uint16_t> seen;
    // The size bound ends a walk that would go round for ever: it stops at 248 numbers, one too
    // many for the comparison to hold.
    for (bool more = FirstInSelection(st, history, cursor); more && seen.size() <= docs.size();
         more = NextInSelection(st, history, cursor)) {
      seen.push_back(cursor.document);
    }
    return seen;
  }

  std::vector<uint16_t> docs = qxtest::Documents(247);
};

TEST(SelectionCursor, WalkYieldsTheWholeSelectionAcrossRecordsThenStops) {
  SelectionBench bench;
  EXPECT_EQ(bench.Walk(), bench.docs);
  EXPECT_EQ(bench.cursor.record, 2);
  // At the end the offset rests on the list length, 2 bytes for the one number of record 2, and
  // the cursor stays in that record.
  EXPECT_EQ(bench.cursor.entryOffset, 2);
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "");
}

TEST(SelectionCursor, OffsetAtTheListEndMovesOnOnlyWhenTheStepContinues) {
  SelectionBench bench;
  ASSERT_TRUE(FirstInSelection(bench.st, bench.history, bench.cursor));
  // Number 246 lies at 245 * 2 = 490. The step to 492 reaches the list length, and the mark sends
  // the cursor to offset 0 of the next record.
  bench.cursor.entryOffset = 490;  // the last number of record 1, mark 0x7FFF
  EXPECT_TRUE(NextInSelection(bench.st, bench.history, bench.cursor));
  EXPECT_EQ(bench.cursor.record, 2);
  EXPECT_EQ(bench.cursor.entryOffset, 0);
  EXPECT_EQ(bench.cursor.document, bench.docs[246]);

  // The only number of record 2, mark 0.
  EXPECT_FALSE(NextInSelection(bench.st, bench.history, bench.cursor));
  EXPECT_EQ(bench.cursor.record, 2);
  EXPECT_EQ(bench.cursor.entryOffset, 2);
  EXPECT_FALSE(bench.st.fatalFlag);
}

TEST(SelectionCursor, ResumeContinuesAtTheSavedPositionAndVerTellsTheEnd) {
  struct Case {
    uint16_t record;
    uint16_t offset;
    uint8_t code;
    int document;  // index into the selection; -1: the end
    std::string output;
  };
  // Offset 10 is number index 10 / 2 = 5. Offset 492 is the list end of record 1, so resuming
  // there goes on to index 246 in record 2. At the end of record 2 nothing follows, which ver
  // announces and ZEIGEN does not.
  const Case cases[] = {
      {1, 0, kCmdVer, 0, ""},       {1, 10, kCmdZeigen, 5, ""}, {1, 492, kCmdVer, 246, ""},
      {2, 2, kCmdVer, -1, kNoMore}, {2, 2, kCmdZeigen, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + "/" + std::to_string(c.offset));
    SelectionBench bench;
    bench.command.commandCode = c.code;
    SetResumeRecord(bench.history.control, c.record);
    SetResumeOffset(bench.history.control, c.offset);
    const bool ok =
        ResumeSelection(bench.st, bench.history, bench.cursor, bench.command.commandCode);
    EXPECT_EQ(ok, c.document >= 0);
    if (ok) {
      EXPECT_EQ(bench.cursor.document, bench.docs[c.document]);
    }
    EXPECT_FALSE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), c.output);
  }
}

TEST(SelectionCursor, ResetResumePointsAtTheStartOfTheSelection) {
  SelectionBench bench;
  // The file has no record 3: the reset works on the control record alone and does not read the
  // list.
  SetCurrentStep(bench.history.control, {3, 1});
  SetHandedOverDocument(bench.history.control, 99);
  SetResumeRecord(bench.history.control, 2);
  SetResumeOffset(bench.history.control, 40);
  ResetResume(bench.history.control);
  EXPECT_EQ(GetHandedOverDocument(bench.history.control), 0);
  EXPECT_EQ(GetResumeRecord(bench.history.control), 3);
  EXPECT_EQ(GetResumeOffset(bench.history.control), 0);
}

void SetKeyLength(Record& r, uint8_t length) { r[12] = length; }
// The length and the mark in a list record are big-endian, unlike the little-endian fields of the
// control record.
void SetListLength(Record& r, uint16_t length) { PutBE16(&r[18], length); }
void SetContinuation(Record& r, uint16_t mark) { PutBE16(&r[16], mark); }

// Records and positions that do not fit: reported as a failed read of the
// history file, fatal, and nothing is read outside the record.
TEST(SelectionCursor, CorruptRecordsAndPositionsAreReported) {
  constexpr int kResume = -1;
  struct Case {
    const char* what;
    int walked;  // documents the walk yields before the report; kResume: no walk
    std::function<void(SelectionBench&)> corrupt;
    std::string status;
  };
  const auto patch = [](int n, std::function<void(Record&)> change) {
    // The change is captured by value, because it runs after patch has returned.
    return [=](SelectionBench& b) { b.Patch(n, change); };
  };
  const auto resumeAt = [](uint16_t record, uint16_t offset) {
    return [=](SelectionBench& b) {
      SetResumeRecord(b.history.control, record);
      SetResumeOffset(b.history.control, offset);
    };
  };
  // Status 30 stands for contents or positions that contradict each other, status 1 for a read
  // behind the end of the file. Length 494 is two more than the 492 bytes that fit. Damage in
  // record 2 shows up after the 246 numbers of record 1 have been delivered.
  const Case cases[] = {
      {"key length 30", 0, patch(1, [](Record& r) { SetKeyLength(r, 30); }), "  30"},
      {"odd list length", 0, patch(1, [](Record& r) { SetListLength(r, 491); }), "  30"},
      {"list past the record", 0, patch(1, [](Record& r) { SetListLength(r, 494); }), "  30"},
      {"next record empty", 246, patch(2, [](Record& r) { SetListLength(r, 0); }), "  30"},
      {"next record key length", 246, patch(2, [](Record& r) { SetKeyLength(r, 21); }), "  30"},
      {"chain out of the step", 247, patch(2, [](Record& r) { SetContinuation(r, 0x7FFF); }),
       "  30"},
      {"chain inside the step past the file end", 247,
       [](SelectionBench& b) {
         b.Patch(2, [](Record& r) { SetContinuation(r, 0x7FFF); });
         // The step now claims record 3, so the chain is allowed to go there and the read itself
         // fails.
         SetCurrentStep(b.history.control, {1, 3});
       },
       "   1"},
      {"resume offset far beyond", kResume, resumeAt(1, 2000), "  30"},
      {"resume offset odd", kResume, resumeAt(1, 3), "  30"},
      {"resume record 0", kResume, resumeAt(0, 0), "  30"},
      {"resume record not a record number", kResume, resumeAt(40000, 0), "  30"},
      {"resume record out of the step", kResume, resumeAt(3, 0), "  30"},
      {"resume record inside the step past the file end", kResume,
       [](SelectionBench& b) {
         SetCurrentStep(b.history.control, {1, 9});
         SetResumeRecord(b.history.control, 9);
       },
       "   1"},
      {"chain past the last record number", kResume,
       [](SelectionBench& b) {
         Record last = b.ReadBack(2);
         SetContinuation(last, 0x7FFF);
         WriteRecord(b.st, b.history.file, 32767, last.data());
         ASSERT_EQ(b.st.ioStatus, 0);
         // Offset 2 is the list end and the mark asks for the next record. The step would permit
         // 32768, so the limit on record numbers itself has to stop it.
         SetCurrentStep(b.history.control, {32767, 2});  // a step that claims record 32768
         SetResumeRecord(b.history.control, 32767);
         SetResumeOffset(b.history.control, 2);
       },
       "  30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionBench bench({""});
    c.corrupt(bench);
    // With ver the end of a selection is announced, so an error mistaken for the end would show in
    // the output.
    bench.command.commandCode = kCmdVer;
    bool ok = true;
    if (c.walked != kResume) {
      const std::vector<uint16_t> seen = bench.Walk();
      EXPECT_EQ(seen, std::vector<uint16_t>(bench.docs.begin(), bench.docs.begin() + c.walked));
      // A walk ends with false whether it is complete or broken off; the numbers seen and the
      // report tell which.
      ok = false;
    } else {
      ok = ResumeSelection(bench.st, bench.history, bench.cursor, bench.command.commandCode);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(bench.st.fatalFlag);
    // The report alone: the end of the selection is not told after it.
    EXPECT_EQ(bench.console.Output(), qxtest::IoReport(c.status));
  }
}

TEST(StepListReader, CorruptRecordsAreReportedAndEndTheReading) {
  struct Case {
    const char* what;
    int record;
    std::function<void(Record&)> change;
    std::string status;
  };
  // A mark of 1, which is neither 0 nor 0x7FFF, does not pass for the end of the list either.
  const Case cases[] = {
      {"first record empty", 1, [](Record& r) { SetListLength(r, 0); }, "  30"},
      {"key length 30", 1, [](Record& r) { SetKeyLength(r, 30); }, "  30"},
      {"list past the record", 2, [](Record& r) { SetListLength(r, 496); }, "  30"},
      {"chain out of the step", 2, [](Record& r) { SetContinuation(r, 1); }, "  30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionBench bench({""});
    bench.Patch(c.record, c.change);
    StepListReader reader;
    size_t yielded = 0;
    // The reader gets its step, records 1 and 2, from the caller and not from the control record.
    for (bool more = reader.Start(bench.st, bench.history, {1, 2});
         more && yielded <= bench.docs.size(); more = reader.Next(bench.st, bench.history)) {
      ++yielded;
    }
    // Damage in record 1 must cost documents. With a bad mark in record 2 all 247 may come out
    // before the error, hence the 1 added there.
    EXPECT_LT(yielded, bench.docs.size() + (c.record == 2 ? 1 : 0));
    // After an error the reader counts as ended, so a loop that asks AtEnd stops; the fatal flag
    // tells it from a normal end.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), qxtest::IoReport(c.status));
  }
}

}  // namespace
}  // namespace qx
