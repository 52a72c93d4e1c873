/*
 * Runs search steps against a small index built for each test and checks three things: the text
 * written, the selection stored in the history file and the control record that points to it. A
 * FINDEN comes first to make a selection; UND, NICHT or ODER then combines it with the documents
 * of a word. A step that finds something becomes the current step, and a refining one pushes its
 * predecessor onto the history; a step that finds nothing leaves both as they were.
 */
#include "search/search_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "history/control_record.h"
#include "search/search_bench.h"
#include "storage/byte_order.h"
#include "storage/command_codes.h"

namespace qxtest {
namespace {

using Numbers = std::vector<uint16_t>;

// Ascending numbers from first up to at most last: Every(1, 32767, 5) ends at 32766. The counter
// is wider than the result, so it can't wrap around near the top of uint16_t. The step must not be
// 0, or the loop would never end.
Numbers Every(uint16_t first, uint16_t last, uint16_t step) {
  Numbers n;
  for (uint32_t d = first; d <= last; d += step) n.push_back(static_cast<uint16_t>(d));
  return n;
}

// The byte 0x81 is the u umlaut in the DOS code page; the escape ends there because the next
// letter, l, is no hex digit.
std::string Found(size_t count) {
  return std::to_string(count) + " Dokument(e) erf\x81llt(en) alle Bedingungen\n";
}
const std::string kNothing = "Kein Dokument erf\x81llte alle Bedingungen. Befehl ignoriert\n";
const std::string kWriteFailed = "Schreib/Lesefehler auf Datei: B:BOOL.QX0 101\n" + kWait;

// The merges against plain set algebra, on selections and words of every
// size and spread over the groups of 256: a selection of several records, a
// word whose list goes on in continuation blocks, numbers at both ends.
TEST(RunSearchStep, MergesGiveTheSetAlgebraOfSelectionAndWord) {
  struct Case {
    const char* name;
    Numbers selection, word;
  };
  const Case cases[] = {
      {"selection 5, 700; word 5, 300, 900", {5, 700}, {5, 300, 900}},
      {"the selection reaches higher groups", {5, 20000}, {5, 300}},
      {"the word reaches higher groups", {300, 900}, {5, 31000}},
      {"ends of the number range", {1, 32767}, {32767}},
      {"a group boundary", Every(1, 256, 1), {255, 256, 257}},
      {"many records against a long list", Every(5, 3000, 3), Every(1, 32767, 5)},
      {"disjoint", {7, 9}, {8, 10}},
      {"equal", Every(100, 2000, 7), Every(100, 2000, 7)},
  };
  for (const Case& c : cases) {
    const Numbers& a = c.selection;
    const Numbers& w = c.word;
    // The standard set algorithms need both inputs in ascending order, so every case above must
    // list its numbers that way. For 5, 700 and 5, 300, 900 they give 5 for UND, 700 for NICHT and
    // 5, 300, 700, 900 for ODER.
    Numbers both, without, either;
    std::set_intersection(a.begin(), a.end(), w.begin(), w.end(), std::back_inserter(both));
    std::set_difference(a.begin(), a.end(), w.begin(), w.end(), std::back_inserter(without));
    std::set_union(a.begin(), a.end(), w.begin(), w.end(), std::back_inserter(either));
    const std::pair<uint8_t, const Numbers*> steps[] = {
        {qx::kCmdUnd, &both}, {qx::kCmdNicht, &without}, {qx::kCmdOder, &either}};
    for (const auto& [command, expected] : steps) {
      SCOPED_TRACE(std::string(c.name) + ", command " + std::to_string(command));
      // A new bench for each command, so that it refines SEL itself and not the result of the
      // command before.
      SearchBench b(ToolIndex({{"SEL", a}, {"WORT", w}}));
      ASSERT_EQ(b.Step(qx::kCmdFinden, "SEL"),
                "   SEL (" + std::to_string(a.size()) + ")\n" + Found(a.size()));
      const std::string out = b.Step(command, "WORT");
      // The hit line counts all documents of the word, whatever the selection leaves of them.
      const std::string hit = "   WORT (" + std::to_string(w.size()) + ")\n";
      // Happens for UND on the disjoint case and for NICHT on the equal one; the state then still
      // names the FINDEN.
      if (expected->empty()) {
        EXPECT_EQ(out, hit + kNothing);
        EXPECT_EQ(b.Selection(), a) << "the selection stays";
        EXPECT_EQ(qx::GetState(b.history.control), qx::kCmdFinden);
      } else {
        EXPECT_EQ(out, hit + Found(expected->size()));
        EXPECT_EQ(b.Selection(), *expected);
        EXPECT_EQ(qx::GetState(b.history.control), command);
      }
    }
  }
}

TEST(RunSearchStep, AStepIsStoredBehindTheSelectionItRefinesAndPushed) {
  SearchBench b(ToolIndex({{"HAUS", {5, 6, 7}}, {"HOF", {6, 7}}, {"HOFTOR", {7}}}));
  b.Step(qx::kCmdFinden, "HAUS");
  EXPECT_EQ(qx::GetCurrentStep(b.history.control).first, 1);
  // HOF* takes in HOF and HOFTOR, together 6 and 7, and both are in the selection 5, 6, 7.
  b.Step(qx::kCmdUnd, "HOF*");
  // A reference to the live record, so the checks after the later FINDEN see its new values.
  const qx::ControlRecord& c = b.history.control;
  EXPECT_EQ(qx::GetState(c), qx::kCmdUnd);
  EXPECT_EQ(qx::GetCurrentStep(c).first, 2);
  EXPECT_EQ(qx::GetCurrentStep(c).records, 1);
  EXPECT_EQ(qx::GetHistoryCount(c), 1);
  EXPECT_EQ(qx::GetHistoryEntry(c, 1).first, 1);
  EXPECT_EQ(qx::GetHistoryEntry(c, 1).records, 1);
  // The record holds the command and the value as typed, wildcard included.
  std::array<uint8_t, 512> r{};
  qx::ReadRecord(b.st, b.history.file, 2, r.data());
  EXPECT_EQ(r[11], qx::kCmdUnd);
  // The value starts with its length byte, so the four characters of HOF* take bytes 12 to 16.
  EXPECT_EQ(std::string(r.begin() + 12, r.begin() + 17), "\x04HOF*");
  EXPECT_EQ(qx::GetBE16(&r[18]), 2);
  // The document numbers start at byte 24, two bytes each with the high byte first; 243 of them
  // end at byte 510 of the 512.
  EXPECT_EQ(qx::GetBE16(&r[24]), 6);
  EXPECT_EQ(qx::GetBE16(&r[26]), 7);
  // A FINDEN writes from record 1 again and empties the history.
  b.Step(qx::kCmdFinden, "HOFTOR");
  EXPECT_EQ(qx::GetCurrentStep(c).first, 1);
  EXPECT_EQ(qx::GetHistoryCount(c), 0);
  EXPECT_EQ(b.Selection(), Numbers{7});
}

TEST(RunSearchStep, AStepThatFindsNothingWritesNothing) {
  for (const auto& [command, value] :
       std::vector<std::pair<uint8_t, std::string>>{{qx::kCmdFinden, "NIX"},
                                                    {qx::kCmdFinden, ""},
                                                    {qx::kCmdUnd, "AUSSEN"},
                                                    {qx::kCmdNicht, "HAUS"},
                                                    {qx::kCmdOder, "NIX*"}}) {
    SCOPED_TRACE(value);
    // The plan injects no fault, but it must not be empty: the bench sets up the fault layer,
    // whose log Count reads, only for a non-empty plan.
    SearchBench b(ToolIndex({{"AUSSEN", {9}}, {"HAUS", {5, 6}}}), "# log only");
    b.Step(qx::kCmdFinden, "HAUS");
    // A copy, taken after the FINDEN, to compare with the live record once the second step has
    // run.
    const qx::ControlRecord before = b.history.control;
    const size_t writes = b.Count("write B:BOOL.QX0");
    const std::string out = b.Step(command, value);
    // Only the end is compared, because a word that exists in the index writes its hit line first.
    EXPECT_TRUE(out.ends_with(kNothing)) << out;
    EXPECT_EQ(b.Count("write B:BOOL.QX0"), writes);
    EXPECT_TRUE(b.history.control == before);
    EXPECT_FALSE(b.st.fatalFlag);
  }
}

// Record 1 is written, record 2 fails: the count covers the 243 numbers
// placed in each, the push the one record written.
TEST(RunSearchStep, AFailedWriteEndsTheListWhereItFailed) {
  // The odd numbers from 5 to 999 are 498 documents, enough for three records of 243, 243 and 12.
  // Write 3 is that of record 2, as one write to the file comes before record 1.
  SearchBench b(ToolIndex({{"VIELE", Every(5, 1000, 2)}}), "fail write B:BOOL.QX0 #3");
  const std::string out = b.Step(qx::kCmdFinden, "VIELE");
  EXPECT_EQ(out, "   VIELE (498)\n" + kWriteFailed + Found(2 * 243));
  EXPECT_TRUE(b.st.fatalFlag);
  EXPECT_EQ(qx::GetCurrentStep(b.history.control).records, 1);
  EXPECT_EQ(qx::GetState(b.history.control), qx::kCmdFinden);
}

TEST(RunSearchStep, AFullHistoryDropsItsOldestStepAndGoesOn) {
  SearchBench b(ToolIndex({{"HAUS", {5, 6}}, {"HOF", {6}}}));
  b.Step(qx::kCmdFinden, "HAUS");
  qx::ControlRecord& c = b.history.control;
  // Fills the history to its 124 entries with made-up steps at records 101 to 224, so that the
  // next push has no room left.
  qx::SetHistoryCount(c, 124);
  for (int entry = 1; entry <= 124; ++entry) {
    qx::SetHistoryEntry(c, entry, {static_cast<uint16_t>(100 + entry), 1});
  }
  EXPECT_EQ(b.Step(qx::kCmdUnd, "HOF"), "   HOF (1)\n" + Found(1));
  EXPECT_FALSE(b.st.fatalFlag);
  EXPECT_EQ(qx::GetHistoryCount(c), 124);
  // Entry 1, which pointed to 101, is gone and the others have moved down by one; the FINDEN step
  // at record 1 takes the freed place 124.
  EXPECT_EQ(qx::GetHistoryEntry(c, 1).first, 102);
  EXPECT_EQ(qx::GetHistoryEntry(c, 124).first, 1);
  EXPECT_EQ(b.Selection(), Numbers{6});
}

}  // namespace
}  // namespace qxtest
