#include "search/term_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/hit_list.h"
#include "search/search_bench.h"
#include "search/wildcard_match.h"
#include "storage/command_codes.h"
#include "support/database_fixture.h"

namespace qxtest {
namespace {

std::string Entry(const std::string& key, uint16_t child) {
  return std::string(1, static_cast<char>(key.size())) + key + BE16(child);
}

//   0 root: A -> 1, H -> 2, P -> 4
//   1 leaf: A, B, C         2 leaf: H (goes on)      3 continuation: H
//   4 leaf: P, Q            5 end
std::string Layout() {
  return IndexBlock(0, Entry("A", 1) + Entry("H", 2) + Entry("P", 4)) +
         IndexBlock(2, KeywordEntryBytes({"A", 0, {5}}) + KeywordEntryBytes({"B", 0, {6}}) +
                           KeywordEntryBytes({"C", 0, {7}})) +
         IndexBlock(2, KeywordEntryBytes({"H", 0, {8}, "", 1}, 1)) +
         IndexBlock(3, KeywordEntryBytes({"H", 0, {9}, "", 2})) +
         IndexBlock(2, KeywordEntryBytes({"P", 0, {10}}) + KeywordEntryBytes({"Q", 0, {11}})) +
         IndexBlock(0, "");
}

struct Evaluated {
  std::string output;
  size_t reads = 0;
  qx::ResultBitmap bitmap;
};

Evaluated Evaluate(const std::string& value, const std::string& plan = "# every operation logged",
                   uint8_t command = qx::kCmdFinden) {
  SearchBench b(Layout(), plan);
  const size_t before = b.Count("read B:INV.QX0");
  Evaluated r;
  qx::ClearBitmap(r.bitmap);
  qx::TermEvaluation e{b.st, b.index, r.bitmap, command, {}};
  qx::EvaluateSearchValue(e, qx::SearchValueOf(value), false);
  r.output = b.console.Output();
  r.reads = b.Count("read B:INV.QX0") - before;
  return r;
}

// One block per tree level, then the leaves and continuation blocks the scan
// crosses up to the key that ends it, and the step behind that key.
TEST(EvaluateSearchValue, ReadsTheBlocksDownToTheKeysAndAcrossThemOnly) {
  struct Case {
    std::string value;
    std::string hits;
    size_t reads;
  };
  const Case cases[] = {
      {"A", "   A (1)", 2},  // root, leaf 1; B ends the walk
      {"B?", "", 3},         // C ends it; the step behind C reads leaf 2
      {"C", "   C (1)", 5},  // H in leaf 2 ends it; behind it lie block 3 and leaf 4
      {"H", "   H (2)", 5},  // the descent enters leaf 1; P ends it
      {"H*", "   H (2)", 5},
      {"Z", "", 3},  // root, leaf 4, the end block
      {"*", "   A (1), B (1), C (1), H (2), P (1), Q (1)", 6},
      {"", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Evaluated r = Evaluate(c.value);
    EXPECT_EQ(r.output, c.hits);
    EXPECT_EQ(r.reads, c.reads);
    EXPECT_EQ(r.bitmap.found, !c.hits.empty());
  }
}

// A walk without a prefix passes over the keys it does not take, by their
// end alone where the pattern is stars and a fixed end: it takes exactly
// the keys the plain match takes, and reads the same blocks to the end.
TEST(EvaluateSearchValue, PatternsWithoutAPrefixTakeTheKeysTheMatchTakes) {
  const std::vector<std::string> keys = {"AAB",     "AB",  "ABCDEFGH",  "AXB",  "B",  "BAB",
                                         "BCDEFGH", "XAB", "XABCDEFGH", "XYAB", "YB", "ZABCDEFGH"};
  std::string leaf;
  for (size_t i = 0; i < keys.size(); ++i) {
    leaf += KeywordEntryBytes({keys[i], 0, {static_cast<uint16_t>(i + 1)}});
  }
  const std::string layout =
      IndexBlock(0, Entry("AAB", 1)) + IndexBlock(2, leaf) + IndexBlock(0, "");
  for (const std::string pattern :
       {"*AB", "*B", "**AB", "*A*B", "*?B", "*A?", "*XYAB", "*YXAB", "*AAAB", "*Z", "*H",
        "*BCDEFGH", "*ABCDEFGH", "*ZABCDEFGH", "*YZABCDEFGH",
        // An end longer than a key meets the key's length byte in front of
        // it, which matches here.
        "*\x01B"}) {
    SCOPED_TRACE(pattern);
    std::string expected;
    for (const std::string& key : keys) {
      if (!qx::MatchPattern(pattern, key)) continue;
      expected += (expected.empty() ? "   " : ", ") + key + " (1)";
    }
    SearchBench b(layout, "# every operation logged");
    qx::ResultBitmap bitmap;
    qx::ClearBitmap(bitmap);
    qx::TermEvaluation e{b.st, b.index, bitmap, qx::kCmdFinden, {}};
    qx::EvaluateSearchValue(e, qx::SearchValueOf(pattern), false);
    EXPECT_EQ(b.console.Output(), expected);
    EXPECT_EQ(b.Count("read B:INV.QX0"), 3u);  // root, leaf, end block
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(qx::HasDocument(bitmap, static_cast<uint16_t>(i + 1)),
                qx::MatchPattern(pattern, keys[i]))
          << keys[i];
    }
  }
}

// The step behind the key that ends the walk reads on, so a block it cannot
// read is reported after the hit.
TEST(EvaluateSearchValue, TheStepBehindTheLastKeyReadsOn) {
  SearchBench b(Layout().substr(0, 2 * 512));  // the root and leaf 1 only
  qx::ResultBitmap bitmap;
  qx::ClearBitmap(bitmap);
  qx::TermEvaluation e{b.st, b.index, bitmap, qx::kCmdFinden, {}};
  qx::EvaluateSearchValue(e, qx::SearchValueOf("C"), false);
  EXPECT_EQ(b.console.Output(), "   C (1)Schreib/Lesefehler auf Datei: B:INV.QX0   1\n" + kWait);
  EXPECT_TRUE(b.st.fatalFlag);
}

TEST(EvaluateSearchValue, NichtTakesTheDocumentsOutAndShowsTheFullCount) {
  SearchBench b(Layout());
  qx::ResultBitmap bitmap;
  qx::ClearBitmap(bitmap);
  for (uint16_t d : {7, 8, 9, 10}) qx::AddDocument(bitmap, d);
  qx::TermEvaluation e{b.st, b.index, bitmap, qx::kCmdNicht, {}};
  qx::EvaluateSearchValue(e, qx::SearchValueOf("H"), false);
  EXPECT_EQ(b.console.Output(), "   H (2)");
  EXPECT_TRUE(bitmap.found);
  for (uint16_t d : {7, 10}) EXPECT_TRUE(qx::HasDocument(bitmap, d)) << d;
  for (uint16_t d : {8, 9}) EXPECT_FALSE(qx::HasDocument(bitmap, d)) << d;
}

// The continuation block cannot be read: the numbers before it are taken,
// the keyword is not shown.
TEST(EvaluateSearchValue, AListCutShortByAFailedReadShowsNoHit) {
  const Evaluated r = Evaluate("H", "fail read B:INV.QX0 #4");
  EXPECT_EQ(r.output, "Schreib/Lesefehler auf Datei: B:INV.QX0 100\n" + kWait);
  EXPECT_TRUE(r.bitmap.found);
  EXPECT_TRUE(qx::HasDocument(r.bitmap, 8));
  EXPECT_EQ(r.reads, 4u);
}

TEST(ShowHit, ItemsCountKeyDigitsAndSixColumns) {
  struct Case {
    uint8_t column;
    std::string key;
    uint16_t count;
    std::string written;
    uint8_t after;
  };
  const Case cases[] = {
      {0, "HAUS", 12, "   HAUS (12)", 12},
      {12, "BAU", 3, ", BAU (3)", 22},
      {70, "WEEEE", 12, "\n   WEEEE (12)", 13},  // 83 passes 79
      {70, "XF", 1, ", XF (1)", 79},             // exactly 79 stays
      {70, "YFF", 1, "\n   YFF (1)", 10},
      {qx::kHitLineFull, "A", 1, "\n   A (1)", 8},  // behind the expansion's message
      {0, std::string(20, 'Z'), 32767, "   " + std::string(20, 'Z') + " (32767)", 31},
      {0, std::string(24, 'L'), 65535, "   " + std::string(24, 'L') + " (65535)", 35},
      {0, std::string(25, 'M'), 100, "   " + std::string(25, 'M') + " (100)", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    qx::ScriptedConsole console;
    qx::HitList hits{c.column};
    qx::ShowHit(console, hits, c.key, c.count);
    EXPECT_EQ(console.Output(), c.written);
    EXPECT_EQ(hits.column, c.after);
    // The same item from a key that may be read beyond its end, as a key in
    // an index block is: what follows the key is not shown.
    const std::string behind = c.key + std::string(qx::kKeyPiece, '#');
    qx::ScriptedConsole gathered;
    hits.column = c.column;
    {
      qx::HitPieces pieces(gathered);
      qx::ShowHit(pieces, hits, std::string_view(behind.data(), c.key.size()), c.count,
                  behind.size());
    }
    EXPECT_EQ(gathered.Output(), c.written);
    EXPECT_EQ(hits.column, c.after);
  }
}

// Items gathered for the console come out in the order of everything
// written: any other output and any question send them first.
TEST(ShowHit, GatheredItemsKeepTheirPlaceAmongOtherOutput) {
  qx::ScriptedConsole console({"J"});
  std::string expected;
  {
    qx::HitPieces pieces(console);
    qx::HitList hits;
    qx::ShowHit(pieces, hits, "HAUS", 12);
    qx::ShowHit(pieces, hits, "BAU", 3);
    EXPECT_EQ(console.Output(), "");  // gathered
    pieces.WriteLine("Programmfehler");
    expected = "   HAUS (12), BAU (3)Programmfehler\n";
    EXPECT_EQ(console.Output(), expected);
    qx::ShowHit(pieces, hits, "HOF", 1);
    std::string line;
    EXPECT_TRUE(pieces.ReadLine(line));
    EXPECT_EQ(line, "J");
    expected += ", HOF (1)";
    EXPECT_EQ(console.Output(), expected);
    // Far more items than one piece holds, each a whole line of 74 columns.
    const std::string key(66, 'K');
    for (uint16_t i = 0; i < 100; ++i) {
      qx::ShowHit(pieces, hits, key, static_cast<uint16_t>(10000 + i));
      expected += "\n   " + key + " (" + std::to_string(10000 + i) + ")";
    }
    pieces.WriteRaw("\x1B");
    pieces.WriteChar('x');
    expected += "\x1Bx";
    EXPECT_EQ(console.Output(), expected);
    qx::ShowHit(pieces, hits, "ENDE", 2);
    expected += "\n   ENDE (2)";
  }  // the rest goes out at the end
  EXPECT_EQ(console.Output(), expected);
}

}  // namespace
}  // namespace qxtest
