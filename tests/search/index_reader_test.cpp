#include "search/index_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "qxdb/build/database_builder.h"
#include "qxdb/build/index_writer.h"
#include "qxdb/generate/corpus_generator.h"
#include "search/search_bench.h"
#include "storage/file_checks.h"
#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"
#include "tools/qxdb/small_databases.h"

namespace qxtest {
namespace {

using qx::kValueEqual;
using qx::kValueGreater;
using qx::kValueSmaller;

const std::string kCorrupt = "Schreib/Lesefehler auf Datei: B:INV.QX0  30\n" + kWait;

// The index the database tool builds for a whole database input.
std::string IndexOf(const qxdb::DatabaseInput& input) {
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(input, image);
  EXPECT_TRUE(st.ok) << st.message;
  return {image.index.bytes.begin(), image.index.bytes.end()};
}

// Where a lookup ends.
struct Found {
  int result = -1;
  std::string key;  // "" on the end block
  uint16_t block = 0;
};

// The storage layer on a temporary directory with INV.QX0 open on drive B;
// with a fault plan (also an empty one, which only logs) under it.
struct IndexBench {
  explicit IndexBench(const std::string& inv, const char* plan = nullptr) : bench({"x", "x", "x"}) {
    bench.dir.Write("B/INV.QX0", inv);
    if (plan != nullptr) {
      qx::FaultPlan faults;
      std::string error;
      EXPECT_TRUE(qx::ParseFaultPlan(plan, faults, error)) << error;
      bench.InjectFaults(faults);
    }
    qx::OpenExisting(bench.st, index.file, "B:INV.QX0", 512);
    EXPECT_FALSE(bench.st.fatalFlag);
  }

  // The file operations so far, the open included.
  size_t Operations() const { return bench.faults->Log().size(); }

  Found Lookup(const std::string& value) {
    Found f;
    if (!qx::DescendToLeaf(bench.st, index, value)) return f;
    f.result = qx::ScanToKey(bench.st, index, value);
    f.block = index.scan.blockNumber;
    if (qx::OnLeaf(index.scan)) f.key = qx::CurrentKey(index.scan);
    return f;
  }

  // The documents of the current entry; the scan then stands on its last part.
  std::vector<uint16_t> Documents() {
    std::vector<uint16_t> documents;
    uint16_t d = 0;
    for (bool more = qx::FirstDocument(bench.st, index, d); more;
         more = qx::NextDocument(bench.st, index, d)) {
      documents.push_back(d);
    }
    return documents;
  }

  // Every key of the leaf sequence from the first on, taking the documents of
  // every kind-0 entry on the way.
  std::vector<std::string> WalkAll() {
    std::vector<std::string> keys;
    if (!qx::DescendToLeaf(bench.st, index, "")) return keys;
    qx::ScanToKey(bench.st, index, "");
    while (!bench.st.fatalFlag && qx::OnLeaf(index.scan)) {
      keys.emplace_back(qx::CurrentKey(index.scan));
      if (index.scan.entry.kind == 0) Documents();
      if (bench.st.fatalFlag) break;
      qx::NextEntry(bench.st, index);
    }
    return keys;
  }

  std::string Output() const { return bench.console.Output(); }
  bool Fatal() const { return bench.st.fatalFlag; }

  StorageBench bench;
  qx::IndexFile index;
};

TEST(CompareKey, UnsignedBytesThenLength) {
  struct Case {
    std::string value, key;
    int result;
  };
  const Case cases[] = {
      {"HAUS", "HAUS", kValueEqual},
      {"HAU", "HAUS", kValueSmaller},
      {"HAUSE", "HAUS", kValueGreater},
      {"", "A", kValueSmaller},
      {"", "", kValueEqual},
      {"HAUS", "Haus", kValueSmaller},  // capitals before small letters
      {"ZEBRA", "apfel", kValueSmaller},
      {"\x9A"
       "BER",
       "ZEBRA", kValueGreater},  // U umlaut after every ASCII letter
      {"\xE1", "\x9A", kValueGreater},
      {"B", "AZZZ", kValueGreater},
      {"HAUS\x01", "HAUS", kValueGreater},
  };
  for (const Case& c : cases) EXPECT_EQ(qx::CompareKey(c.value, c.key), c.result) << c.value;
}

// Many leaves under a three-level tree with inner blocks between the leaves:
// every key, every prefix of it and values just beside it land on the first
// key not smaller than the value.
TEST(IndexReader, EveryLookupLandsOnTheFirstKeyNotSmaller) {
  qxdb::DatabaseInput input;
  ASSERT_TRUE(qxdb::GenerateCorpus({200, 400, 5, 20, 4}, input).ok);
  input.index = {60, 2, true};
  qxdb::DatabaseImage image;
  ASSERT_TRUE(qxdb::MakeDatabaseImage(input, image).ok);
  ASSERT_GE(image.index.levels, 3u);
  IndexBench b(std::string(image.index.bytes.begin(), image.index.bytes.end()));
  const std::vector<std::string> walked = b.WalkAll();
  ASSERT_FALSE(b.Fatal()) << b.Output();
  const std::set<std::string> keys(walked.begin(), walked.end());
  ASSERT_GT(keys.size(), 300u);
  ASSERT_TRUE(std::is_sorted(walked.begin(), walked.end()));
  for (const std::string& key : keys) {
    for (size_t length = 0; length <= key.size(); ++length) {
      const std::string prefix = key.substr(0, length);
      for (const std::string& value : {prefix, prefix + "\x01", prefix + "\xFF"}) {
        const Found f = b.Lookup(value);
        const auto expected = keys.lower_bound(value);
        if (expected == keys.end()) {
          EXPECT_EQ(f.result, kValueGreater) << value;
          EXPECT_EQ(f.key, "") << value;
        } else {
          EXPECT_EQ(f.key, *expected) << "value '" << value << "'";
          EXPECT_EQ(f.result, *expected == value ? kValueEqual : kValueSmaller) << value;
        }
      }
    }
  }
  EXPECT_EQ(b.Output(), "");
}

class SmallTree : public ::testing::Test {
 protected:
  // Leaves of 50 bytes hold two or three of these keys each; two entries per
  // index block make a three-level tree.
  SmallTree()
      : b(ToolIndex({{"BACH", {5}},
                     {"BAHN", {6}},
                     {"BUCH", {7, 8}},
                     {"HAUS", {5, 6, 7}},
                     {"HOF", {9}},
                     {"MEER", {10}},
                     {"SEE", {11}},
                     {"WALD", {12}}},
                    {50, 2, false})) {}

  std::vector<uint16_t> LeafBlocks() {
    std::vector<uint16_t> leaves;
    for (uint16_t n = 1; qx::ReadIndexBlock(b.bench.st, b.index, n); ++n) {
      if (qx::OnLeaf(b.index.scan)) leaves.push_back(n);
      if (qx::BlockKind(b.index.scan.block.data()) == 0) break;
    }
    return leaves;
  }

  IndexBench b;
};

TEST_F(SmallTree, AValueSmallerThanEveryKeyStopsAtTheFirstEntry) {
  const Found f = b.Lookup("AAL");
  EXPECT_EQ(f.result, kValueSmaller);
  EXPECT_EQ(f.key, "BACH");
  EXPECT_EQ(f.block, LeafBlocks().front());
  EXPECT_EQ(b.index.scan.entryPosition, 1);
}

TEST_F(SmallTree, AValueGreaterThanEveryKeyEndsOnTheEndBlock) {
  const std::vector<uint16_t> leaves = LeafBlocks();
  const Found f = b.Lookup("ZZZ");
  EXPECT_EQ(f.result, kValueGreater);
  EXPECT_FALSE(qx::OnLeaf(b.index.scan));
  EXPECT_EQ(qx::BlockKind(b.index.scan.block.data()), 0);
  EXPECT_EQ(f.block, leaves.back() + 1);
  EXPECT_EQ(b.Output(), "");
}

TEST_F(SmallTree, ComparisonLengthZeroStartsAtTheFirstKey) {
  const Found f = b.Lookup("");
  EXPECT_EQ(f.result, kValueSmaller);
  EXPECT_EQ(f.key, "BACH");
}

// The descent takes the child before the entry whose key equals the value;
// the scan crosses into the next leaf to reach the key.
TEST_F(SmallTree, AValueEqualToTheFirstKeyOfALaterLeafIsFoundInTheNextLeaf) {
  const std::vector<uint16_t> leaves = LeafBlocks();
  ASSERT_GE(leaves.size(), 3u);
  for (size_t i = 1; i < leaves.size(); ++i) {
    ASSERT_TRUE(qx::ReadIndexBlock(b.bench.st, b.index, leaves[i]));
    qx::ScanToKey(b.bench.st, b.index, "");
    const std::string first(qx::CurrentKey(b.index.scan));
    ASSERT_TRUE(qx::DescendToLeaf(b.bench.st, b.index, first));
    EXPECT_EQ(b.index.scan.blockNumber, leaves[i - 1]) << first;
    EXPECT_EQ(qx::ScanToKey(b.bench.st, b.index, first), kValueEqual);
    EXPECT_EQ(b.index.scan.blockNumber, leaves[i]) << first;
    EXPECT_EQ(qx::CurrentKey(b.index.scan), first);
  }
}

TEST_F(SmallTree, DocumentsOfAFoundKey) {
  ASSERT_EQ(b.Lookup("HAUS").result, kValueEqual);
  EXPECT_EQ(b.Documents(), (std::vector<uint16_t>{5, 6, 7}));
  EXPECT_EQ(b.index.scan.entry.documentCount, 3);
  qx::NextEntry(b.bench.st, b.index);
  EXPECT_EQ(qx::CurrentKey(b.index.scan), "HOF");
}

TEST(IndexReader, CaseAndUmlautsOrderTheKeysByTheirBytes) {
  const std::string ae = "\x8E";  // Ä
  const std::string ue = "\x9A";  // Ü
  IndexBench b(ToolIndex({{"HAUS", {5}},
                          {"Haus", {6}},
                          {"ZEBRA", {7}},
                          {"apfel", {8}},
                          {ae + "PFEL", {9}},
                          {ue + "BER", {10}}},
                         {50, 2, false}));
  EXPECT_EQ(b.WalkAll(),
            (std::vector<std::string>{"HAUS", "Haus", "ZEBRA", "apfel", ae + "PFEL", ue + "BER"}));
  Found f = b.Lookup("Haus");
  EXPECT_EQ(f.result, kValueEqual);
  EXPECT_EQ(b.Documents(), std::vector<uint16_t>{6});
  f = b.Lookup("haus");  // after ZEBRA and apfel, before the umlauts
  EXPECT_EQ(f.result, kValueSmaller);
  EXPECT_EQ(f.key, ae + "PFEL");
  f = b.Lookup("Z");
  EXPECT_EQ(f.key, "ZEBRA");
  f = b.Lookup(ue);
  EXPECT_EQ(f.result, kValueSmaller);
  EXPECT_EQ(f.key, ue + "BER");
}

// The tool's three-level database: A's documents in blocks 1 to 3, M's group
// in blocks 4 and 5, an inner block (6) between the leaves 4 and 7.
TEST(IndexReader, ADocumentListOverThreeBlocksAndTheEntryBehindIt) {
  IndexBench b(IndexOf(qxdb::testing::ThreeLevelInput()));
  ASSERT_EQ(b.Lookup("A").result, kValueEqual);
  std::vector<uint16_t> expected;
  for (uint16_t d = 5; d <= 49; ++d) expected.push_back(d);
  EXPECT_EQ(b.Documents(), expected);
  EXPECT_EQ(b.index.scan.blockNumber, 3);
  EXPECT_EQ(b.index.scan.entry.documentCount, 45);  // the count of the last part
  ASSERT_TRUE(qx::NextEntry(b.bench.st, b.index));
  EXPECT_EQ(b.index.scan.blockNumber, 4);
  EXPECT_EQ(qx::CurrentKey(b.index.scan), "M");
  EXPECT_EQ(b.index.scan.entry.kind, 2);
  // The group's list goes on in block 5: NextPart stands on its last part.
  ASSERT_TRUE(qx::NextPart(b.bench.st, b.index));
  EXPECT_EQ(b.index.scan.blockNumber, 5);
  EXPECT_EQ(b.index.scan.entryPosition, 1);
  EXPECT_EQ(b.index.scan.entry.documentCount, 4);
  EXPECT_EQ(b.index.scan.entry.continuation, 0);
  // Behind it: the inner block 6 is passed over.
  ASSERT_TRUE(qx::NextEntry(b.bench.st, b.index));
  EXPECT_EQ(b.index.scan.blockNumber, 7);
  EXPECT_EQ(qx::CurrentKey(b.index.scan), "PAAAAAAAAA");
  EXPECT_EQ(b.WalkAll(), (std::vector<std::string>{"A", "M", "PAAAAAAAAA", "PBBBBBBBBB",
                                                   "PCCCCCCCCC", "PDDDDDDDDD"}));
  EXPECT_EQ(b.Output(), "");
}

TEST(IndexReader, BlocksOfAnyOtherKindAreInnerOrContinuationBlocks) {
  IndexBench b(OtherKindsIndex());
  EXPECT_EQ(b.WalkAll(), (std::vector<std::string>{"A", "B", "C", "D", "M", "Z"}));
  ASSERT_EQ(b.Lookup("B").result, kValueEqual);
  EXPECT_EQ(b.Documents(), (std::vector<uint16_t>{7, 8, 9}));
  EXPECT_EQ(b.index.scan.entry.documentCount, 3);
  const Found c = b.Lookup("C");  // through block 3 to leaf 1, on across blocks 2 and 3
  EXPECT_EQ(c.result, kValueEqual);
  EXPECT_EQ(c.block, 4);
  const Found z = b.Lookup("Z");  // through block 6
  EXPECT_EQ(z.block, 7);
  EXPECT_EQ(b.Lookup("E").key, "M");  // on from leaf 4 across blocks 5 and 6
  EXPECT_EQ(b.Output(), "");
}

TEST(IndexReader, RestoringTheScanReadsTheSavedBlockAgain) {
  IndexBench b(IndexOf(qxdb::testing::ThreeLevelInput()), "");
  ASSERT_EQ(b.Lookup("PBBBBBBBBB").result, kValueEqual);
  const qx::IndexScanMark mark = qx::SaveScan(b.index.scan);
  ASSERT_EQ(b.Lookup("A").result, kValueEqual);
  b.Documents();  // to block 3
  const size_t before = b.Operations();
  ASSERT_TRUE(qx::RestoreScan(b.bench.st, b.index, mark));
  ASSERT_EQ(b.Operations(), before + 1);
  EXPECT_EQ(b.bench.faults->Log().back().substr(b.bench.faults->Log().back().find(' ')),
            " read B:INV.QX0");
  EXPECT_EQ(b.index.scan.blockNumber, 7);
  EXPECT_EQ(qx::CurrentKey(b.index.scan), "PBBBBBBBBB");
  EXPECT_EQ(b.index.scan.entryPosition, mark.entryPosition);
  EXPECT_EQ(b.index.scan.endPosition, mark.endPosition);
  EXPECT_EQ(b.index.scan.keyLength, 10);
  ASSERT_TRUE(qx::NextEntry(b.bench.st, b.index));
  EXPECT_EQ(qx::CurrentKey(b.index.scan), "PCCCCCCCCC");
}

// A block of the index in a small sound file replaced; the reader meets it
// on its walk from the first key to the end.
struct Corruption {
  const char* name;
  std::string index;
  std::string value = "";  // the lookup that meets the fault
};

std::string Root(const std::string& entries) { return IndexBlock(0, entries); }
std::string Entry(const std::string& key, uint16_t child) {
  return std::string(1, static_cast<char>(key.size())) + key + BE16(child);
}
// Raw keyword entry: list length and data as they stand.
std::string Raw(const std::string& key, uint8_t kind, uint16_t mark, uint16_t listLength,
                const std::string& data) {
  return std::string(1, static_cast<char>(key.size())) + key + static_cast<char>(kind) + BE16(1) +
         BE16(mark) + BE16(listLength) + data;
}
std::string Leaf(const std::string& entries) { return IndexBlock(2, entries); }
std::string Used(std::string block, uint16_t used) {
  PutLE16At(block, 2, used);
  return block;
}
const std::string kEnd = IndexBlock(0, "");
const std::string kHaus = KeywordEntryBytes({"HAUS", 0, {5, 6}});

// A descent through inner blocks 1 to depth, block n leading to n + 1;
// the last one leads to block back, or to the leaf behind it when back is 0.
std::string DeepPath(uint16_t depth, uint16_t back) {
  std::string index = Root(Entry("HAUS", 1));
  for (uint16_t n = 1; n <= depth; ++n) {
    const uint16_t child = n < depth ? n + 1 : (back != 0 ? back : depth + 1);
    index += IndexBlock(1, Entry("HAUS", child));
  }
  return index + Leaf(kHaus) + kEnd;
}

const std::string kRoot = Root(Entry("HAUS", 1));

TEST(IndexReader, EveryRefusedStructureIsReportedOnceAsCorrupt) {
  const Corruption cases[] = {
      {"root used length 501", Used(kRoot, 501) + Leaf(kHaus) + kEnd},
      {"empty root: the one comparison finds no entry", Root("") + Leaf(kHaus) + kEnd},
      {"root entry past the used length", Root("\x09HAUS" + BE16(1)) + Leaf(kHaus) + kEnd},
      {"inner used length 501",
       Root(Entry("HAUS", 1)) + Used(IndexBlock(1, Entry("HAUS", 2)), 501) + Leaf(kHaus) + kEnd},
      {"leaf used length 501", kRoot + Used(Leaf(kHaus), 501) + kEnd},
      {"empty leaf", kRoot + Leaf("") + kEnd},
      {"entry fields past the used length", kRoot + Leaf(kHaus + kHaus.substr(0, 11)) + kEnd},
      {"key length 0", kRoot + Leaf(kHaus + Raw("", 0, 0, 2, BE16(5))) + kEnd},
      {"key length 21", kRoot + Leaf(kHaus + Raw(std::string(21, 'X'), 0, 0, 2, BE16(5))) + kEnd},
      {"list past the used length", kRoot + Leaf(kHaus + Raw("HOF", 0, 0, 8, BE16(5))) + kEnd},
      {"empty document list", kRoot + Leaf(Raw("HAUS", 0, 0, 0, "") + kHaus) + kEnd},
      {"odd document list", kRoot + Leaf(Raw("HAUS", 0, 0, 3, BE16(5) + "\x06")) + kEnd},
      {"document 0 first", kRoot + Leaf(Raw("HAUS", 0, 0, 2, BE16(0))) + kEnd},
      {"document 32768 second", kRoot + Leaf(Raw("HAUS", 0, 0, 4, BE16(5) + BE16(32768))) + kEnd},
      {"continuation part without numbers", kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) +
                                                IndexBlock(3, Raw("HAUS", 0, 0, 0, "")) + kEnd},
      {"continuation part cut in a number",
       kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) +
           IndexBlock(3, Raw("HAUS", 0, 0, 3, "\x00\x06\x00")) + kEnd},
      {"continuation block of leaf kind",
       kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) + Leaf(Raw("HAUS", 0, 0, 2, BE16(6))) + kEnd},
      {"continuation mark on the last leaf: the end block follows",
       kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) + kEnd},
      {"continuation block with a bad used length",
       kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) +
           Used(IndexBlock(3, Raw("HAUS", 0, 0, 2, BE16(6))), 600) + kEnd},
      {"end block used length 501", kRoot + Leaf(kHaus) + Used(kEnd, 501)},
      {"child is the root", Root(Entry("HAUS", 0)) + Leaf(kHaus) + kEnd},
      {"inner block is its own child",
       Root(Entry("HAUS", 1)) + IndexBlock(1, Entry("HAUS", 1)) + kEnd},
      {"two inner blocks in a circle", Root(Entry("HAUS", 1)) + IndexBlock(1, Entry("HAUS", 2)) +
                                           IndexBlock(1, Entry("HAUS", 1)) + kEnd},
      {"a path of twenty inner blocks that comes back to the third", DeepPath(20, 3)},
      {"child above 32767", Root(Entry("HAUS", 32768)) + Leaf(kHaus) + kEnd},
      {"second root entry's child", Root(Entry("A", 1) + Entry("M", 40000)) + Leaf(kHaus) + kEnd,
       "Z"},
      {"child end block: an index block without entries",
       Root(Entry("HAUS", 2)) + Leaf(kHaus) + kEnd},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.name);
    IndexBench b(c.index);
    b.WalkAll();
    if (!b.Fatal()) b.Lookup(c.value);
    EXPECT_EQ(b.Output(), kCorrupt);
    EXPECT_EQ(b.bench.st.ioStatus, qx::kStatusCorrupt);
    EXPECT_TRUE(b.Fatal());
  }
}

TEST(IndexReader, ADeepTreeIsDescendedWithoutReport) {
  for (uint16_t depth : {uint16_t{15}, uint16_t{16}, uint16_t{17}, uint16_t{40}}) {
    SCOPED_TRACE(depth);
    IndexBench b(DeepPath(depth, 0));
    ASSERT_EQ(b.Lookup("HAUS").result, kValueEqual);
    EXPECT_EQ(b.Output(), "");
  }
}

TEST(IndexReader, ASoundSmallIndexWalksWithoutReport) {
  IndexBench b(kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) +
               IndexBlock(3, Raw("HAUS", 0, 0, 4, BE16(6) + BE16(7))) +
               Leaf(KeywordEntryBytes({"HOF", 0, {32767}})) + kEnd);
  EXPECT_EQ(b.WalkAll(), (std::vector<std::string>{"HAUS", "HOF"}));
  ASSERT_EQ(b.Lookup("HAUS").result, kValueEqual);
  EXPECT_EQ(b.Documents(), (std::vector<uint16_t>{5, 6, 7}));
  EXPECT_EQ(b.Output(), "");
}

TEST(IndexReader, AChildBehindTheEndOfTheFileIsAFailedRead) {
  for (const std::string& index :
       {Root(Entry("HAUS", 50)) + Leaf(kHaus) + kEnd,
        kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))),  // continuation missing
        kRoot + Leaf(kHaus), Root(Entry("HAUS", 1)) + IndexBlock(1, Entry("HAUS", 2))}) {
    IndexBench b(index);
    b.WalkAll();
    EXPECT_EQ(b.Output(), "Schreib/Lesefehler auf Datei: B:INV.QX0   1\n" + kWait);
    EXPECT_TRUE(b.Fatal());
  }
}

// Block 32767 is the last an index can have: a walk that would go on behind
// it is corrupt, without reading.
TEST(IndexReader, NoWalkGoesPastBlock32767) {
  const std::string leaf = Leaf(kHaus);
  const std::string continued = Leaf(Raw("HAUS", 0, 1, 2, BE16(5)));
  for (const std::string& last : {leaf, continued}) {
    IndexBench b(Root(Entry("HAUS", 32767)), "");
    const std::string path = b.bench.dir.PathOf("B/INV.QX0");
    std::filesystem::resize_file(path, 32767u * 512);
    std::ofstream(path, std::ios::binary | std::ios::app) << last;
    b.WalkAll();
    EXPECT_EQ(b.Output(), kCorrupt);
    EXPECT_EQ(b.Operations(), 3u);  // open, the root and block 32767
  }
}

TEST(IndexReader, AFailedReadStopsTheWalkAtOnce) {
  struct Case {
    const char* plan;
    size_t reads;  // the failing one included
  };
  // The walk reads the root, the inner block, leaf 1, then blocks 2 and 3
  // for A's documents, then 4 (M), 5 and 6 (passed over), 7.
  const Case cases[] = {
      {"fail read B:INV.QX0 #1", 1}, {"fail read B:INV.QX0 #3", 3}, {"fail read B:INV.QX0 #4", 4},
      {"fail read B:INV.QX0 #5", 5}, {"fail read B:INV.QX0 #7", 7}, {"fail read B:INV.QX0 #8", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    IndexBench b(IndexOf(qxdb::testing::ThreeLevelInput()), c.plan);
    b.WalkAll();
    EXPECT_EQ(b.Output(), "Schreib/Lesefehler auf Datei: B:INV.QX0 100\n" + kWait);
    EXPECT_TRUE(b.Fatal());
    EXPECT_EQ(b.Operations(), 1 + c.reads);  // the open, then the reads
  }
}

}  // namespace
}  // namespace qxtest
