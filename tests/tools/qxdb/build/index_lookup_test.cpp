// Looks values up in built indexes the way the search program does (descent
// from block 0, forward scan over the leaves) and compares the key found with
// the first key not smaller than the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "tools/qxdb/small_databases.h"

namespace qxdb {
namespace {

// Reads a built index as 512-byte blocks. Reader descends from block 0 through inner blocks to a
// leaf, then walks forward until a key is not smaller than the value or the end block comes.
// ExpectEveryPrefixFound collects the leaf keys in a walk of its own and takes lower_bound on that
// set as the expected answer. Reader holds a reference to the bytes, so the image must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& inv) : inv_(inv) {}

  // The key the scan stands on after DescendToLeaf and ScanToKey, or nothing
  // when it reaches the end block.
  std::optional<std::string> FirstKeyNotSmaller(const std::string& value) {
    block_ = 0;
    for (int depth = 0; depth < 16; ++depth) {  // descent
      size_t pos = 1;
      const size_t end = Used();
      while (true) {
        const size_t k = At(pos);
        // Stops at a key equal to the value as well, so the descent then takes the entry before it
        // and may land on an earlier leaf; the forward scan makes up the distance.
        if (Compare(value, Key(pos, k)) != 2) break;
        pos += k + 3;
        if (pos > end) break;
      }
      // The word at pos - 2 is the child of the entry before pos. After {1, 'A', 0, 6} the value
      // "M" stands at pos 5 and reads 6 at pos 3. At pos 1 no entry lies before, so the first
      // child serves.
      const size_t child = pos == 1 ? Word(1 + At(1) + 1) : Word(pos - 2);
      block_ = child;
      if (Kind() == 2) break;
    }
    size_t pos = 1;
    while (true) {  // ScanToKey with NextEntry
      const size_t k = At(pos);
      const std::string key = Key(pos, k);
      if (Compare(value, key) != 2) return key;
      // A leaf entry is a length byte, k key bytes, seven more bytes whose last two give the data
      // length, and the data.
      pos += k + 8 + Word(pos + k + 6);
      if (pos > Used()) {
        // Blocks of kind 1 (inner) and 3 (continuing a list) may lie between leaves and are passed
        // over.
        do ++block_;
        while (Kind() != 0 && Kind() != 2);
        if (Kind() == 0) return std::nullopt;
        pos = 1;
      }
    }
  }

 private:
  static int Compare(const std::string& value, const std::string& key) {
    const size_t n = std::min(value.size(), key.size());
    for (size_t i = 0; i < n; ++i) {
      // Compared as unsigned bytes, as std::string does, so that 0xFF sorts above the letters.
      const uint8_t v = value[i], c = key[i];
      if (v != c) return v < c ? 0 : 2;
    }
    if (value.size() == key.size()) return 1;
    return value.size() < key.size() ? 0 : 2;
  }
  const uint8_t* Block() const { return &inv_.at(block_ * 512); }
  size_t Used() const { return Block()[2] | (Block()[3] << 8); }
  uint8_t Kind() const { return Block()[4]; }
  uint8_t At(size_t p) const { return Block()[11 + p]; }
  size_t Word(size_t p) const { return (At(p) << 8) | At(p + 1); }
  std::string Key(size_t p, size_t k) const {
    return std::string(reinterpret_cast<const char*>(Block() + 12 + p), k);
  }

  const std::vector<uint8_t>& inv_;
  size_t block_ = 0;
};

void ExpectEveryPrefixFound(const DatabaseInput& input) {
  DatabaseImage image;
  ASSERT_TRUE(MakeDatabaseImage(input, image).ok);
  std::set<std::string> keys;
  for (size_t b = 0; b < image.index.bytes.size() / 512; ++b) {
    const uint8_t* blk = &image.index.bytes[b * 512];
    if (blk[4] != 2) continue;
    const size_t used = blk[2] | (blk[3] << 8);
    for (size_t p = 1; p <= used;) {
      const size_t k = blk[11 + p];
      keys.insert(std::string(reinterpret_cast<const char*>(blk + 12 + p), k));
      p += k + 8 + ((blk[11 + p + k + 6] << 8) | blk[11 + p + k + 7]);
    }
  }
  Reader reader(image.index.bytes);
  for (const std::string& key : keys) {
    for (size_t len = 0; len <= key.size(); ++len) {
      for (const std::string& value :
           {key.substr(0, len), key.substr(0, len) + "\x01", key.substr(0, len) + "\xFF"}) {
        auto expected = keys.lower_bound(value);
        const std::optional<std::string> found = reader.FirstKeyNotSmaller(value);
        if (expected == keys.end()) {
          EXPECT_FALSE(found) << value;
        } else {
          EXPECT_EQ(found.value_or("<end>"), *expected) << "value '" << value << "'";
        }
      }
    }
  }
}

TEST(IndexLookup, EveryPrefixLandsOnTheFirstKeyNotSmaller) {
  ExpectEveryPrefixFound(testing::ThreeLevelInput());
  ExpectEveryPrefixFound(testing::MixedInput());
  for (size_t entries : {2, 5, 0}) {
    DatabaseInput in;
    ASSERT_TRUE(GenerateCorpus({400, 900, 3, 30, 6}, in).ok);
    in.index.leafBytes = entries == 0 ? 500 : 60;
    in.index.indexEntries = entries;
    in.index.innerBetweenLeaves = entries == 2;
    ExpectEveryPrefixFound(in);
  }
}

}  // namespace
}  // namespace qxdb
