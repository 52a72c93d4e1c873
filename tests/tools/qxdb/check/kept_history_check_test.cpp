// qxdb check's checks of BOOL.QX0, each found in a file a run keeps over a
// hand-over with one fault seeded.
#include <gtest/gtest.h>

#include <functional>

#include "qxdb/build/database_builder.h"
#include "qxdb/check/database_check.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

using testing::ScratchDirectory;
using testing::WriteBytes;

// Low byte first: the order of the control record's words and of a step record's number and first
// count. There is no bounds check, so at + 1 must lie inside f.
void PutLE(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// High byte first: the order of the fields behind the value in a step record. With the wrong
// helper a list length of 6 would read as 1536.
void PutBE(std::vector<uint8_t>& f, size_t at, uint16_t v) {
  f[at] = static_cast<uint8_t>(v >> 8);
  f[at + 1] = static_cast<uint8_t>(v);
}

// Step-list record r: command, value, the documents of this record, the
// running count and the continuation mark.
void PutStepRecord(std::vector<uint8_t>& f, size_t r, uint8_t command, const std::string& value,
                   const std::vector<uint16_t>& documents, uint16_t count, uint16_t mark) {
  const size_t at = r * 512;
  // The fields behind the value move with its length. For "HOF*" L is 4, which puts the mark at
  // 20, the list length at 22 and the first document at 24; the fault table below relies on these
  // offsets.
  const size_t L = value.size();
  PutLE(f, at, static_cast<uint16_t>(r));
  PutLE(f, at + 9, count);
  f[at + 11] = command;
  f[at + 12] = static_cast<uint8_t>(L);
  std::copy(value.begin(), value.end(), f.begin() + static_cast<long>(at + 13));
  // The count is stored a second time, now high byte first.
  PutBE(f, at + 14 + L, count);
  PutBE(f, at + 16 + L, mark);
  // The list length counts bytes, not documents: three documents give 6. With a value of 4
  // characters at most 244 documents fit, since 20 + 4 + 2 * 244 = 512; more would run into the
  // next record.
  PutBE(f, at + 18 + L, static_cast<uint16_t>(2 * documents.size()));
  for (size_t i = 0; i < documents.size(); ++i) PutBE(f, at + 20 + L + 2 * i, documents[i]);
}

// The history after FINDEN HAUS (record 1) and UND HOF* (records 2 and 3),
// kept by "ver": state 5, the current selection 2+2, one step in the history.
std::vector<uint8_t> KeptHistory() {
  // The control record and records 1 to 3. Whatever is not set below stays zero.
  std::vector<uint8_t> f(4 * 512, 0);
  f[2] = 5;
  PutLE(f, 4, 2);
  PutLE(f, 6, 2);
  PutLE(f, 8, 5);
  PutLE(f, 10, 2);
  PutLE(f, 12, 2);
  // The history count, followed from offset 15 by steps of 4 bytes, first record and number of
  // records. 124 steps end at 15 + 4 * 124 = 511, still inside the control record.
  f[14] = 1;
  PutLE(f, 15, 1);
  PutLE(f, 17, 1);
  PutStepRecord(f, 1, 1, "HAUS", {5, 6, 7}, 3, 0);
  // The mark 0x7FFF leads on to record 3, whose mark 0 ends the selection. The count grows along
  // the chain, from 1 to 2.
  PutStepRecord(f, 2, 2, "HOF*", {5}, 1, 0x7FFF);
  PutStepRecord(f, 3, 2, "HOF*", {6}, 2, 0);
  return f;
}

std::vector<std::string> Problems(const std::vector<uint8_t>& history) {
  CheckReport report;
  CheckHistory(history, report);
  return report.problems;
}

TEST(HistoryCheck, AKeptHistoryIsSound) { EXPECT_TRUE(Problems(KeptHistory()).empty()); }

TEST(HistoryCheck, EverySeededFaultIsNamed) {
  using Fault = std::function<void(std::vector<uint8_t>&)>;
  // Each fault changes a sound history in place. The offsets 20 and 22 hold only for values of 4
  // characters, such as "HAUS" and "HOF*". The length 494 is even, so it is refused for its size
  // and not for being odd.
  const struct {
    const char* name;
    Fault fault;
    const char* problem;
  } cases[] = {
      {"no control record", [](auto& f) { f.resize(511); },
       "BOOL.QX0: shorter than its control record (512 bytes)"},
      {"history count", [](auto& f) { f[14] = 125; },
       "BOOL.QX0 record 0: historyCount 125 exceeds 124"},
      {"selection from record 0", [](auto& f) { PutLE(f, 4, 0); },
       "BOOL.QX0 record 0: the current selection names records 0 to 1 outside the file"},
      {"selection past the end", [](auto& f) { PutLE(f, 6, 3); },
       "BOOL.QX0 record 0: the current selection names records 2 to 4 outside the file"},
      {"history step past the end", [](auto& f) { PutLE(f, 15, 4); },
       "BOOL.QX0 record 0: history step 1 names records 4 to 4 outside the file"},
      {"key length", [](auto& f) { f[512 + 12] = 21; },
       "BOOL.QX0 record 1: key length 21 exceeds 20"},
      {"odd list length", [](auto& f) { PutBE(f, 2 * 512 + 22, 3); },
       "BOOL.QX0 record 2: list length 3 does not fit the record"},
      {"list past the record", [](auto& f) { PutBE(f, 3 * 512 + 22, 494); },
       "BOOL.QX0 record 3: list length 494 does not fit the record"},
      {"list ends before the step", [](auto& f) { PutBE(f, 2 * 512 + 20, 0); },
       "BOOL.QX0 record 2: continuation mark 0 before the end of the current selection"},
      {"list goes on behind the step", [](auto& f) { PutBE(f, 3 * 512 + 20, 0x7FFF); },
       "BOOL.QX0 record 3: continuation mark 32767 in the last record of the current selection"},
      {"history step goes on", [](auto& f) { PutBE(f, 512 + 20, 0x7FFF); },
       "BOOL.QX0 record 1: continuation mark 32767 in the last record of history step 1"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> history = KeptHistory();
    c.fault(history);
    // The whole list is compared, so a fault must give its one message and no follow-up problems.
    EXPECT_EQ(Problems(history), std::vector<std::string>{c.problem}) << c.name;
  }
}

TEST(HistoryCheck, CheckReadsTheDatabasesHistory) {
  ScratchDirectory tmp;
  DatabaseInput in;
  // Documents are numbered from 5, so three of them make the numbers 5, 6 and 7 that the kept
  // history lists.
  for (const char* title : {"Haus", "Hof", "Heim"}) {
    SourceDocument d;
    d.title = title;
    d.keywords = {{"Haus", {}}};
    in.documents.push_back(d);
  }
  BuildResult r;
  ASSERT_TRUE(BuildDatabase(in, tmp / "db", r).ok);
  std::vector<uint8_t> history = KeptHistory();
  // The key length of record 1, pushed over the limit of 20.
  history[512 + 12] = 30;
  WriteBytes(tmp / "db/B/BOOL.QX0", history);
  CheckSummary summary;
  // A list of exactly one problem shows that CheckDatabase reads BOOL.QX0 and that the rest of the
  // database is sound.
  EXPECT_EQ(CheckDatabase(tmp / "db", summary).problems,
            std::vector<std::string>{"BOOL.QX0 record 1: key length 30 exceeds 20"});
}

}  // namespace
}  // namespace qxdb
