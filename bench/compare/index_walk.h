// The least number of INV.QX0 blocks a dialogue can read, found by walking a
// copy of the file held in memory the way the search's algorithms go through
// the index: one block per tree level on every descent from the root, then
// every block the forward walk crosses (leaves, continuation blocks, inner
// blocks lying between leaves) up to the block of the entry behind the last
// key the walk takes; a synonym expansion adds one descent per group member,
// the group's blocks read into the second buffer and the read that restores
// the scan. The walk reads only what its checked decoders accept and stops
// (failed) at the first block they refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/index_block.h"

namespace qxbench {

class IndexWalk {
 public:
  explicit IndexWalk(const std::vector<uint8_t>& inv) : inv_(inv) {}

  // The start-up check reads the root block.
  size_t StartUpReads();
  // One search step (FINDEN, UND, NICHT and ODER read alike).
  size_t SearchReads(std::string_view value, bool synonyms);
  // INDEX from the literal prefix of the value on, every page answered with
  // something other than J; lines and questions are what the listing shows.
  size_t ListingReads(std::string_view value, size_t& lines, size_t& questions);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct Mark {
    size_t block = 0;
    size_t entry = 0;
  };

  bool Fail(const std::string& why);
  bool Read(size_t block);  // into the scan's buffer
  bool DecodeCurrent();
  bool Descend(std::string_view value);
  int ScanTo(std::string_view value);
  bool Next();
  bool OnLeaf() const { return !failed() && kind_ == 2; }
  // On a leaf or on a continuation part (after the documents were taken).
  bool HasEntry() const { return !failed() && entry_ < entries_.size(); }
  const qx::KeywordEntryView& Current() const { return entries_[entry_]; }
  std::string_view CurrentKey() const;
  bool FollowContinuation();  // to the entry's last part
  void Process(bool synonyms);
  void Expand();
  void ExpandGroup(size_t groupBlock, size_t groupEntry, std::string_view word);

  const std::vector<uint8_t>& inv_;
  size_t reads_ = 0;
  size_t block_ = 0;
  uint8_t kind_ = 0;
  std::vector<qx::KeywordEntryView> entries_;
  size_t entry_ = 0;
  std::string error_;
};

// The wildcard match: `*` any run of characters, `?` one, every other byte
// itself; anchored at both ends.
bool WildcardMatch(std::string_view pattern, std::string_view key);

// 0 when the value is smaller than the key, 1 equal, 2 greater, comparing
// unsigned bytes over the shorter length, then the shorter as the smaller.
int CompareValueWithKey(std::string_view value, std::string_view key);

}  // namespace qxbench
