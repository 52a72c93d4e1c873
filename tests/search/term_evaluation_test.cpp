#include "search/term_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "qxdb/build/database_builder.h"
#include "search/hit_list.h"
#include "search/search_bench.h"
#include "search/wildcard_match.h"
#include "storage/command_codes.h"
#include "support/database_fixture.h"
#include "tools/qxdb/small_databases.h"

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

// The short item of a walk over the whole index is the general item, byte
// for byte and column for column, at every column and key length.
TEST(ShowHit, ShortItemsAreTheGeneralItems) {
  const std::string keys = std::string(qx::kKeyPiece, 'K') + std::string(qx::kKeyPiece, '#');
  for (unsigned column = 0; column <= qx::kHitLineFull; ++column) {
    for (size_t length = 1; length <= 20; ++length) {
      for (unsigned count = 0; count < 10; ++count) {
        char general[qx::HitPieces::kMaxItem] = {};
        char fast[qx::HitPieces::kMaxItem] = {};
        qx::HitList a{static_cast<uint8_t>(column)};
        qx::HitList b{static_cast<uint8_t>(column)};
        const char* generalEnd = qx::FormatHit(general, a, std::string_view(keys.data(), length),
                                               static_cast<uint16_t>(count), keys.size());
        const char* fastEnd = qx::FormatShortHit(fast, b, keys.data(), length, count);
        ASSERT_EQ(std::string(fast, static_cast<size_t>(fastEnd - fast)),
                  std::string(general, static_cast<size_t>(generalEnd - general)))
            << column << " " << length << " " << count;
        ASSERT_EQ(b.column, a.column) << column << " " << length << " " << count;
      }
    }
  }
}

// A file system that answers peeks with bytes of its own choosing, standing
// for what was read ahead, and says whether they still stand.
class PeekingFileSystem : public qx::ForwardingFileSystem {
 public:
  PeekingFileSystem(qx::FileSystem& inner, std::string peeked, bool stands)
      : ForwardingFileSystem(inner), peeked_(std::move(peeked)), stands_(stands) {}
  const uint8_t* PeekAhead(qx::FileHandle, uint64_t offset, size_t size, uint64_t& stamp) override {
    if (offset > peeked_.size() || peeked_.size() - offset < size) return nullptr;
    stamp = 7;
    return reinterpret_cast<const uint8_t*>(peeked_.data()) + offset;
  }
  bool StillAhead(qx::FileHandle, uint64_t stamp) override { return stands_ && stamp == 7; }

 private:
  std::string peeked_;
  bool stands_;
};

// Many leaf blocks of keys that end in one of a few letters.
std::string ManyLeaves() {
  std::vector<std::pair<std::string, std::vector<uint16_t>>> keys;
  for (int i = 0; i < 2000; ++i) {
    std::string key;
    for (int n = i, d = 0; d < 4; ++d, n /= 7)
      key.insert(key.begin(), static_cast<char>('A' + n % 7));
    std::vector<uint16_t> documents;
    for (int d = 0; d <= i % 6; ++d)
      documents.push_back(static_cast<uint16_t>(1 + (i * 13 + d * 101) % 32000));
    std::sort(documents.begin(), documents.end());
    documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
    keys.push_back({key, documents});
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first == b.first; }),
             keys.end());
  return ToolIndex(keys);
}

struct Walked {
  std::string output;
  size_t reads = 0;
  std::vector<uint64_t> words;
};

// One evaluation over INV.QX0; peeks answered by the host's read-ahead, by
// none, or by the bytes given.
Walked Walk(const std::string& inv, const std::string& value, int peeks,
            const std::string& peeked = "", bool stands = false) {
  SearchBench b(inv, "# every operation logged");
  std::unique_ptr<PeekingFileSystem> peeking;
  if (peeks == 1) qx::AllowReadAhead(b.st, b.index.file, qx::kIndexReadAheadBytes);
  if (peeks == 2) {
    peeking = std::make_unique<PeekingFileSystem>(*b.st.fs, peeked, stands);
    b.st.fs = peeking.get();
  }
  const size_t before = b.Count("read B:INV.QX0");
  qx::ResultBitmap bitmap;
  qx::ClearBitmap(bitmap);
  qx::TermEvaluation e{b.st, b.index, bitmap, qx::kCmdFinden, {}};
  qx::EvaluateSearchValue(e, qx::SearchValueOf(value), false);
  return {b.console.Output(),
          b.Count("read B:INV.QX0") - before,
          {bitmap.words.begin(), bitmap.words.end()}};
}

// A walk that passes over entries foresees the leaf block behind the one it
// walks where the file system has it at hand: it takes and reads exactly
// what a walk without that takes and reads.
TEST(EvaluateSearchValue, AWalkThatForeseesTheNextBlockTakesWhatTheWalkTakes) {
  const std::string inv = ManyLeaves();
  ASSERT_GT(inv.size(), 40 * 512u);
  for (const std::string value : {"*", "*A", "*BG", "*GAGA", "*A*B", "*?C", "G*", "*Z", "?*A"}) {
    SCOPED_TRACE(value);
    const Walked plain = Walk(inv, value, 0);
    const Walked ahead = Walk(inv, value, 1);
    EXPECT_EQ(ahead.output, plain.output);
    EXPECT_EQ(ahead.reads, plain.reads);
    EXPECT_EQ(ahead.words, plain.words);
  }
  EXPECT_GT(Walk(inv, "*", 1).output.size(), 2000u * 9);
}

// "*" takes the common entries of a leaf a run at a time; "?*" matches the
// same keys one by one. Both take and show the same, also over synonym
// entries, continued lists and inner blocks between the leaves.
TEST(EvaluateSearchValue, TakingEveryKeyInRunsTakesWhatTheMatchTakes) {
  const auto indexOf = [](const qxdb::DatabaseInput& input) {
    qxdb::DatabaseImage image;
    const qxdb::Status st = qxdb::MakeDatabaseImage(input, image);
    EXPECT_TRUE(st.ok) << st.message;
    return std::string(image.index.bytes.begin(), image.index.bytes.end());
  };
  const std::string indexes[] = {ManyLeaves(), indexOf(qxdb::testing::ThreeLevelInput()),
                                 indexOf(qxdb::testing::MixedInput()), Layout()};
  for (const std::string& inv : indexes) {
    for (const bool synonyms : {false, true}) {
      SCOPED_TRACE(std::to_string(inv.size()) + (synonyms ? " synonyms" : ""));
      std::string outputs[2];
      std::vector<uint64_t> words[2];
      for (int i = 0; i < 2; ++i) {
        SearchBench b(inv);
        qx::AllowReadAhead(b.st, b.index.file, qx::kIndexReadAheadBytes);
        qx::ResultBitmap bitmap;
        qx::ClearBitmap(bitmap);
        qx::TermEvaluation e{b.st, b.index, bitmap, qx::kCmdFinden, {}};
        qx::EvaluateSearchValue(e, qx::SearchValueOf(i == 0 ? "*" : "?*"), synonyms);
        EXPECT_FALSE(b.st.fatalFlag) << b.console.Output();
        outputs[i] = b.console.Output();
        words[i].assign(bitmap.words.begin(), bitmap.words.end());
      }
      EXPECT_EQ(outputs[0], outputs[1]);
      EXPECT_EQ(words[0], words[1]);
      EXPECT_FALSE(outputs[0].empty());
    }
  }
}

// What was foreseen of a block is used only while the file system vouches
// that a read gives the bytes it was foreseen from: peeked bytes that differ
// from the file are passed over when it does not, and followed when it does
// (which no file system that keeps its word lets happen).
TEST(EvaluateSearchValue, AForeseenBlockIsUsedOnlyWhileItsBytesStand) {
  const std::string inv = ManyLeaves();
  // The peeked index: no key of the file's second leaf block ends in 'G'.
  std::string peeked = inv;
  qx::IndexFault fault;
  std::vector<qx::KeywordEntryView> entries;
  const auto* secondLeaf = reinterpret_cast<uint8_t*>(peeked.data()) + 2 * 512;
  ASSERT_EQ(qx::BlockKind(secondLeaf), 2);
  ASSERT_TRUE(qx::DecodeKeywordBlock(secondLeaf, entries, fault));
  for (const qx::KeywordEntryView& entry : entries) {
    peeked[2 * 512 + 11 + entry.position + entry.keyLength] = 'A';
  }
  const Walked plain = Walk(inv, "*G", 0);
  EXPECT_EQ(Walk(inv, "*G", 2, peeked, false).output, plain.output);
  const Walked followed = Walk(inv, "*G", 2, peeked, true);
  EXPECT_NE(followed.output, plain.output);
  EXPECT_EQ(followed.reads, plain.reads);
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
