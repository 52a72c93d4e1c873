// The blocks of a database with a three-level tree, a document list over
// three blocks, a synonym group over two and an inner block between leaves,
// compared with bytes worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qxdb/build/database_builder.h"
#include "tools/qxdb/small_databases.h"

namespace qxdb {
namespace {

using Bytes = std::vector<uint8_t>;

// A block: own number, used length, kind, the data area bytes, zeros behind.
Bytes Block(uint16_t own, uint8_t kind, const Bytes& area) {
  Bytes b(512, 0);
  b[0] = own & 0xFF;
  b[1] = own >> 8;
  b[2] = area.size() & 0xFF;
  b[3] = area.size() >> 8;
  b[4] = kind;
  std::copy(area.begin(), area.end(), b.begin() + 12);
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Document numbers from first to last, big-endian.
Bytes Documents(uint16_t first, uint16_t last) {
  Bytes out;
  for (uint16_t d = first; d <= last; ++d) out.insert(out.end(), {0x00, static_cast<uint8_t>(d)});
  return out;
}

class ThreeLevelIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    const Status st = MakeDatabaseImage(testing::ThreeLevelInput(), image_);
    ASSERT_TRUE(st.ok) << st.message;
    ASSERT_EQ(image_.index.bytes.size(), 11u * 512);
  }
  Bytes BlockOf(size_t n) const {
    return Bytes(image_.index.bytes.begin() + n * 512, image_.index.bytes.begin() + (n + 1) * 512);
  }
  DatabaseImage image_;
};

TEST_F(ThreeLevelIndex, RootPointsAtTheTwoInnerBlocks) {
  // 'A' -> 6, 'PAAAAAAAAA' -> 10.
  const Bytes area = Concat({{0x01, 'A', 0x00, 0x06, 0x0A}, Text("PAAAAAAAAA"), {0x00, 0x0A}});
  EXPECT_EQ(BlockOf(0), Block(0, 0, area));
  EXPECT_EQ(image_.index.levels, 3u);
}

TEST_F(ThreeLevelIndex, InnerBlockLiesBetweenLeaves) {
  EXPECT_EQ(BlockOf(6), Block(6, 1, {0x01, 'A', 0x00, 0x01, 0x01, 'M', 0x00, 0x04}));
  const Bytes second =
      Concat({{0x0A}, Text("PAAAAAAAAA"), {0x00, 0x07, 0x0A}, Text("PCCCCCCCCC"), {0x00, 0x08}});
  EXPECT_EQ(BlockOf(10), Block(10, 1, second));
  EXPECT_EQ(BlockOf(7)[4], 2);  // a leaf follows the inner block
}

TEST_F(ThreeLevelIndex, DocumentListRunsOverThreeBlocks) {
  // Key A, kind 0, running count, continuation mark, list length, numbers.
  EXPECT_EQ(
      BlockOf(1),
      Block(1, 2, Concat({{0x01, 'A', 0x00, 0x00, 20, 0x00, 0x01, 0x00, 40}, Documents(5, 24)})));
  EXPECT_EQ(
      BlockOf(2),
      Block(2, 3, Concat({{0x01, 'A', 0x00, 0x00, 40, 0x00, 0x01, 0x00, 40}, Documents(25, 44)})));
  EXPECT_EQ(
      BlockOf(3),
      Block(3, 3, Concat({{0x01, 'A', 0x00, 0x00, 45, 0x00, 0x00, 0x00, 10}, Documents(45, 49)})));
}

TEST_F(ThreeLevelIndex, SynonymGroupContinuesInTheNextBlock) {
  const Bytes names =
      Concat({{0x0A}, Text("PAAAAAAAAA"), {0x0A}, Text("PBBBBBBBBB"), {0x0A}, Text("PCCCCCCCCC")});
  EXPECT_EQ(BlockOf(4),
            Block(4, 2, Concat({{0x01, 'M', 0x02, 0x00, 3, 0x00, 0x01, 0x00, 33}, names})));
  EXPECT_EQ(
      BlockOf(5),
      Block(
          5, 3,
          Concat({{0x01, 'M', 0x02, 0x00, 4, 0x00, 0x00, 0x00, 11}, {0x0A}, Text("PDDDDDDDDD")})));
}

TEST_F(ThreeLevelIndex, MembersNameTheirMainSynonym) {
  const auto member = [](const char* name) {
    return Concat({{0x0A}, Text(name), {0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x01, 'M'}});
  };
  EXPECT_EQ(BlockOf(8), Block(8, 2, Concat({member("PCCCCCCCCC"), member("PDDDDDDDDD")})));
}

TEST_F(ThreeLevelIndex, EndBlockFollowsTheLastLeaf) { EXPECT_EQ(BlockOf(9), Block(9, 0, {})); }

}  // namespace
}  // namespace qxdb
