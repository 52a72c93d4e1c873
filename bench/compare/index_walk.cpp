/*
 * Replays searches, synonym expansions and index listings on an index in memory and counts the
 * blocks they read. All steps share one scan position, a block with its decoded entries and the
 * current entry: a descent from the root puts it on a leaf, the scan moves it forward, and an
 * expansion leaves it and comes back. Reading and decoding are separate steps, and an entry can be
 * used only after both. The public counts are differences of one running total, so calls may
 * follow one another on the same object; after a failure nothing more is read.
 */
#include "compare/index_walk.h"

#include <algorithm>

namespace qxbench {
namespace {

constexpr size_t kBlockSize = 512;
constexpr uint8_t kRootOrEnd = 0;
constexpr uint8_t kLeaf = 2;
// These are kinds of entries, the ones above kinds of blocks; the 2 shared with kLeaf has a
// different meaning here.
constexpr uint8_t kMainSynonym = 2;
constexpr uint8_t kSynonym = 3;
constexpr size_t kPageLines = 23;
// A tree this deep would need more blocks than a 16-bit block number reaches.
constexpr size_t kMaxLevels = 16;

size_t LiteralPrefixLength(std::string_view value) {
  return std::min(value.find_first_of("*?"), value.size());
}

}  // namespace

// Goes through the pattern once without backtracking. For "a*" and "abc", reach starts as 1000,
// becomes 0100 after the "a" and 0111 after the "*"; the last place is set, so the key matches. An
// empty pattern matches nothing, not even an empty key.
bool WildcardMatch(std::string_view pattern, std::string_view key) {
  // reach[j]: the pattern so far can match the first j key characters.
  std::vector<char> reach(key.size() + 1, 0), next(key.size() + 1, 0);
  reach[0] = 1;
  for (const char p : pattern) {
    std::fill(next.begin(), next.end(), 0);
    for (size_t j = 0; j <= key.size(); ++j) {
      if (p == '*') {
        next[j] = reach[j] || (j > 0 && next[j - 1]);
      } else if (j > 0 && reach[j - 1] && (p == '?' || p == key[j - 1])) {
        next[j] = 1;
      }
    }
    reach.swap(next);
  }
  return !pattern.empty() && reach[key.size()];
}

int CompareValueWithKey(std::string_view value, std::string_view key) {
  const size_t n = std::min(value.size(), key.size());
  for (size_t i = 0; i < n; ++i) {
    // Plain char may be signed, which would sort bytes from 0x80 on before the ASCII letters.
    const auto v = static_cast<uint8_t>(value[i]);
    const auto k = static_cast<uint8_t>(key[i]);
    if (v != k) return v < k ? 0 : 2;
  }
  if (value.size() == key.size()) return 1;
  return value.size() < key.size() ? 0 : 2;
}

// Keeps the first message only. Resetting kind_ is not needed for OnLeaf, which tests the error
// too, but leaves no stale leaf behind.
bool IndexWalk::Fail(const std::string& why) {
  if (error_.empty()) error_ = "INV.QX0 block " + std::to_string(block_) + ": " + why;
  kind_ = kRootOrEnd;
  return false;
}

bool IndexWalk::Read(size_t block) {
  if (failed()) return false;
  if ((block + 1) * kBlockSize > inv_.size()) {
    return Fail("block " + std::to_string(block) + " lies past the end of the file");
  }
  ++reads_;
  block_ = block;
  kind_ = qx::BlockKind(inv_.data() + block * kBlockSize);
  // Until DecodeCurrent fills them again there is no current entry, so HasEntry is false on an end
  // block.
  entries_.clear();
  entry_ = 0;
  return true;
}

bool IndexWalk::DecodeCurrent() {
  qx::IndexFault fault;
  if (!qx::DecodeKeywordBlock(inv_.data() + block_ * kBlockSize, entries_, fault)) {
    return Fail("keyword entries the decoder refuses");
  }
  if (entries_.empty()) return Fail("a leaf or continuation block without an entry");
  entry_ = 0;
  return true;
}

std::string_view IndexWalk::CurrentKey() const {
  return qx::KeyOf(inv_.data() + block_ * kBlockSize, Current());
}

bool IndexWalk::Descend(std::string_view value) {
  if (!Read(0)) return false;
  for (size_t level = 0; level < kMaxLevels; ++level) {
    std::vector<qx::IndexEntryView> index;
    qx::IndexFault fault;
    const uint8_t* block = inv_.data() + block_ * kBlockSize;
    if (!qx::DecodeIndexBlock(block, index, fault) || index.empty()) {
      return Fail("index entries the decoder refuses");
    }
    // With the keys A, H and P, the value K stops at i = 2 and takes the child of H; the value H
    // stops at i = 1 and takes the child of A. A value below every key takes the first child, one
    // above them all the last.
    size_t i = 0;
    while (i < index.size() && CompareValueWithKey(value, qx::KeyOf(block, index[i])) == 2) ++i;
    // The entry before the first key not smaller than the value: its child
    // may hold keys equal to the value.
    const size_t child = index[i == 0 ? 0 : i - 1].child;
    if (!Read(child)) return false;
    if (kind_ == kLeaf) return DecodeCurrent();
  }
  return Fail("a descent deeper than any index can be");
}

// Returns 1 on an equal key and 0 on the first greater one, with the scan standing there; 2 means
// that the leaves ran out or a read failed.
int IndexWalk::ScanTo(std::string_view value) {
  while (OnLeaf()) {
    const int r = CompareValueWithKey(value, CurrentKey());
    if (r != 2) return r;
    Next();
  }
  return 2;
}

// Also returns true on reaching the end block, so callers ask OnLeaf before using an entry. With a
// leaf in block 7, continuations in 8 and 9 and a leaf in 10, leaving block 7 costs three reads;
// if FollowContinuation already went to 9, one is left, and the total is the same.
bool IndexWalk::Next() {
  if (!HasEntry()) return false;
  if (++entry_ < entries_.size()) return true;
  // Past the block's last entry: on to the next leaf or the end block,
  // reading every block in between.
  do {
    if (!Read(block_ + 1)) return false;
  } while (kind_ != kRootOrEnd && kind_ != kLeaf);
  return kind_ == kLeaf ? DecodeCurrent() : true;
}

bool IndexWalk::FollowContinuation() {
  while (Current().continuation != 0) {
    if (!Read(block_ + 1)) return false;
    if (kind_ == kRootOrEnd || kind_ == kLeaf) return Fail("a continuation that is no part");
    if (!DecodeCurrent()) return false;
  }
  return true;
}

// With synonyms false a synonym entry costs nothing further, which keeps the expansion of a group
// from expanding its members in turn.
void IndexWalk::Process(bool synonyms) {
  const uint8_t kind = Current().kind;
  if (kind == 0) {
    FollowContinuation();
  } else if (synonyms && (kind == kMainSynonym || kind == kSynonym)) {
    Expand();
  }
}

void IndexWalk::Expand() {
  // Going back costs one counted read. DecodeCurrent sets entry_ to 0, so the saved entry is put
  // in place only after it.
  const Mark saved{block_, entry_};
  const std::string word(CurrentKey());
  bool group = true;
  if (Current().kind == kSynonym) {
    qx::NameView name;
    qx::IndexFault fault;
    const uint8_t* block = inv_.data() + block_ * kBlockSize;
    if (!qx::DecodeName(block, Current(), Current().dataPosition, name, fault)) {
      Fail("a synonym entry without its main synonym's name");
      return;
    }
    const std::string main(qx::NameOf(block, name));
    group = Descend(main) && ScanTo(main) == 1;
    if (group) {
      // The main synonym may have a document entry ahead of its group entry. Its documents are
      // taken first, which can leave the scan on a continuation part; hence HasEntry, not OnLeaf,
      // guards the step to the next entry.
      Process(false);
      if (HasEntry() && Current().kind != kMainSynonym) Next();
      group = OnLeaf() && Current().kind == kMainSynonym;
    }
  }
  if (group && !failed()) ExpandGroup(block_, entry_, word);
  if (failed()) return;
  // The scan goes on from the entry the expansion started from.
  if (Read(saved.block) && DecodeCurrent()) entry_ = saved.entry;
}

void IndexWalk::ExpandGroup(size_t groupBlock, size_t groupEntry, std::string_view word) {
  for (size_t part = 0; part < inv_.size() / kBlockSize; ++part) {
    // The group's block goes into the second buffer: a read of its own.
    if ((groupBlock + 1) * kBlockSize > inv_.size()) {
      Fail("a group continues past the end of the file");
      return;
    }
    // Counted by hand because Read would move the scan position. For a main synonym with four
    // names in a tree of root and leaves, an expansion costs at least 1 + 4 * 2 + 1 = 10 reads:
    // the group, four descents and the return.
    ++reads_;
    const uint8_t* block = inv_.data() + groupBlock * kBlockSize;
    std::vector<qx::KeywordEntryView> parts;
    qx::IndexFault fault;
    if (!qx::DecodeKeywordBlock(block, parts, fault) || groupEntry >= parts.size()) {
      Fail("a group block the decoder refuses");
      return;
    }
    const qx::KeywordEntryView entry = parts[groupEntry];
    std::vector<std::string> names;
    qx::NameView name;
    for (size_t p = entry.dataPosition; p < size_t{entry.dataPosition} + entry.listLength;
         p = name.next) {
      if (!qx::DecodeName(block, entry, p, name, fault)) {
        Fail("a group name the decoder refuses");
        return;
      }
      names.emplace_back(qx::NameOf(block, name));
    }
    for (const std::string& member : names) {
      // The word the expansion started from is left out, since the scan in SearchReads takes its
      // documents itself.
      if (member == word) continue;
      if (!Descend(member)) return;
      if (ScanTo(member) == 1) Process(false);
      if (failed()) return;
    }
    if (entry.continuation == 0) return;
    ++groupBlock;
    groupEntry = 0;
  }
  Fail("a group that does not end");
}

size_t IndexWalk::StartUpReads() {
  const size_t before = reads_;
  Read(0);
  return reads_ - before;
}

size_t IndexWalk::SearchReads(std::string_view value, bool synonyms) {
  const size_t before = reads_;
  const size_t prefixLength = LiteralPrefixLength(value);
  const std::string_view prefix = value.substr(0, prefixLength);
  const bool wildcard = prefixLength < value.size();
  if (!Descend(prefix) || ScanTo(prefix) == 2) return reads_ - before;
  while (OnLeaf()) {
    const std::string_view key = CurrentKey();
    // Both tests come before Process, which can move the scan. For "a*b" the key "ac" does not
    // match but still starts with "a", so the scan goes on. Next runs before the break, so the key
    // that ends the scan is stepped over too, possibly into another block.
    const bool match = WildcardMatch(value, key);
    const bool more =
        match || (wildcard && key.substr(0, prefixLength) == prefix && key.size() >= prefixLength);
    if (match) Process(synonyms);
    Next();
    if (!more) break;
  }
  return reads_ - before;
}

size_t IndexWalk::ListingReads(std::string_view value, size_t& lines, size_t& questions) {
  const size_t before = reads_;
  lines = 0;
  questions = 0;
  const std::string_view prefix = value.substr(0, LiteralPrefixLength(value));
  if (!Descend(prefix)) return reads_ - before;
  ScanTo(prefix);
  while (!failed()) {
    for (size_t page = 0; OnLeaf() && page < kPageLines; ++page) {
      ++lines;
      const uint8_t kind = Current().kind;
      if (kind != kMainSynonym && kind != kSynonym) FollowContinuation();
      Next();
    }
    // A question follows a full page only when more entries remain: 50 entries give two questions,
    // 46 entries only one. The listing runs to the end of the index, not just to the end of the
    // prefix.
    if (!OnLeaf()) break;
    ++questions;
  }
  return reads_ - before;
}

}  // namespace qxbench
