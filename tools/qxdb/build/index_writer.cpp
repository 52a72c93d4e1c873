/*
 * Builds the whole keyword index in memory as a tree of fixed-size blocks. Entries are packed into
 * leaf runs in the order given, since nothing here sorts them, and the runs are grouped level by
 * level until one root remains. Block numbers are assigned only then, because an index block
 * stores the numbers of its children. The blocks are written into one zeroed buffer last, after
 * the total has been checked against the highest number the search can read.
 */
#include "qxdb/build/index_writer.h"

#include <algorithm>
#include <string>

#include "qxdb/build/progress_line.h"
#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

// One block before it has a number; WriteBlock adds the header fields.
struct Block {
  uint8_t kind = ix::kKindLeaf;
  std::vector<uint8_t> area;  // the used part of the data area
};

// A leaf block with the continuation blocks that lie directly behind it.
struct LeafRun {
  Block leaf;
  std::vector<Block> continuations;
  std::string firstKey;
};

// A block of the tree: level 0 are the leaf runs, higher levels index blocks
// whose children are the nodes [firstChild, endChild) of the level below.
struct Node {
  std::string firstKey;
  // Both child fields stay 0 at level 0, whose nodes stand for leaf runs by position.
  size_t firstChild = 0;
  size_t endChild = 0;
  // Filled in by MakeIndexFile once the tree is complete; IndexBlock copies it into the parent's
  // entry.
  size_t block = 0;
};

// End of the longest run of whole units from `from` that fits in `room` bytes.
size_t FitUnits(const KeywordEntry& e, size_t from, size_t room, size_t& units) {
  // units is added to, not set, so a caller that passes the same variable for successive parts
  // gets a running total.
  size_t to = from;
  while (to < e.data.size()) {
    const size_t unit = UnitSize(e, to);
    if (to - from + unit > room) break;
    to += unit;
    ++units;
  }
  return to;
}

// The length byte, the key and the fields behind it: what a part takes
// besides its data.
static_assert(ix::kKeywordEntryOverhead == 1 + ix::kEntryDataAfterKey);

// Writes one part of an entry, repeating the key and the fields in front of the data. The count is
// the running total up to and including this part, while the list length covers this part alone.
void AppendPart(std::vector<uint8_t>& area, const KeywordEntry& e, size_t from, size_t to,
                size_t runningUnits, bool more) {
  // Offsets are kept instead of pointers because resize may move the buffer. In an empty area the
  // key "ABC" has its length byte at 0, its letters at 1 to 3, and afterKey is 4.
  const size_t at = area.size();
  const size_t afterKey = at + 1 + e.key.size();
  area.resize(afterKey + ix::kEntryDataAfterKey);
  area[at] = static_cast<uint8_t>(e.key.size());
  std::copy(e.key.begin(), e.key.end(), area.begin() + static_cast<ptrdiff_t>(at + 1));
  area[afterKey + ix::kEntryKindAfterKey] = e.kind;
  qx::PutBE16(&area[afterKey + ix::kDocumentCountAfterKey], static_cast<uint16_t>(runningUnits));
  qx::PutBE16(&area[afterKey + ix::kContinuationAfterKey], more ? ix::kContinues : 0);
  qx::PutBE16(&area[afterKey + ix::kListLengthAfterKey], static_cast<uint16_t>(to - from));
  area.insert(area.end(), e.data.begin() + from, e.data.begin() + to);
}

// PackLeaves depends on these checks: as any single unit fits an empty block together with the
// key, FitUnits moves on by at least one unit in a fresh block and the splitting loop ends.
Status CheckEntry(const KeywordEntry& e, size_t capacity) {
  const std::string what = "keyword entry '" + e.key + "'";
  if (e.key.empty() || e.key.size() > ix::kMaxKeyLength) {
    return Error(what + ": key length must be 1 to 20");
  }
  if (e.data.empty()) return Error(what + ": entry without data");
  for (size_t at = 0; at < e.data.size(); at += UnitSize(e, at)) {
    if (at + UnitSize(e, at) > e.data.size()) return Error(what + ": data ends inside a unit");
    if (ix::kKeywordEntryOverhead + e.key.size() + UnitSize(e, at) > capacity) {
      return Error(what + ": does not fit a block of " + std::to_string(capacity) + " bytes");
    }
  }
  return Ok();
}

// Fills leaves in entry order and splits an entry only when it is too large for an empty leaf. Say
// capacity is 500, 300 bytes are used, and an entry has a 20-byte head and 10-byte units. With 230
// data bytes it moves whole to a new leaf. With 880 it is split: 180 bytes go here, then 480 and
// 220 into continuations, with running counts 18, 66 and 88.
Status PackLeaves(const std::vector<KeywordEntry>& entries, size_t capacity,
                  std::vector<LeafRun>& runs) {
  bool open = false;
  auto openLeaf = [&](const std::string& key) {
    runs.emplace_back();
    runs.back().firstKey = key;
    open = true;
  };
  for (const KeywordEntry& e : entries) {
    if (Status st = CheckEntry(e, capacity); !st.ok) return st;
    const size_t head = ix::kKeywordEntryOverhead + e.key.size();
    const size_t whole = head + e.data.size();
    if (open) {
      const size_t used = runs.back().leaf.area.size();
      const bool fitsHere = used + whole <= capacity;
      const bool partFitsHere = used + head + UnitSize(e, 0) <= capacity;
      // An entry that fits an empty leaf starts one rather than being split.
      if (!fitsHere && (whole <= capacity || !partFitsHere)) open = false;
    }
    if (!open) openLeaf(e.key);
    LeafRun& run = runs.back();
    if (run.leaf.area.size() + whole <= capacity) {
      size_t units = 0;
      FitUnits(e, 0, e.data.size(), units);
      AppendPart(run.leaf.area, e, 0, e.data.size(), units, false);
      continue;
    }
    size_t units = 0;
    size_t from = 0;
    // The unsigned subtraction cannot wrap: the leaf is either new, where CheckEntry proved room
    // for the head and a unit, or partFitsHere was true.
    size_t to = FitUnits(e, 0, capacity - run.leaf.area.size() - head, units);
    AppendPart(run.leaf.area, e, from, to, units, true);
    while (to < e.data.size()) {
      from = to;
      to = FitUnits(e, from, capacity - head, units);
      Block cont;
      cont.kind = ix::kKindContinuation;
      AppendPart(cont.area, e, from, to, units, to < e.data.size());
      run.continuations.push_back(std::move(cont));
    }
    open = false;  // a split entry is the last of its leaf
  }
  return Ok();
}

// Groups the nodes of one level under index blocks that hold at most
// maxEntries entries and 500 bytes.
std::vector<Node> GroupLevel(const std::vector<Node>& below, size_t maxEntries) {
  // With maxEntries 2, five nodes give three parents holding 2, 2 and 1 children. Each parent
  // takes the first key of its first child.
  std::vector<Node> parents;
  size_t bytes = 0;
  for (size_t i = 0; i < below.size(); ++i) {
    const size_t size = ix::kIndexEntryOverhead + below[i].firstKey.size();
    const bool full =
        !parents.empty() && (bytes + size > ix::kDataAreaSize ||
                             parents.back().endChild - parents.back().firstChild >= maxEntries);
    if (parents.empty() || full) {
      parents.push_back({below[i].firstKey, i, i, 0});
      bytes = 0;
    }
    parents.back().endChild = i + 1;
    bytes += size;
  }
  return parents;
}

// The buffer must already span this block and be zeroed, since bytes behind the used area are not
// touched. A block's own number is stored little-endian, whereas child numbers in index entries
// are big-endian.
void WriteBlock(std::vector<uint8_t>& file, size_t number, const Block& block) {
  uint8_t* b = &file[number * ix::kBlockSize];
  qx::PutLE16(b + ix::kOwnBlock, static_cast<uint16_t>(number));
  qx::PutLE16(b + ix::kUsedLength, static_cast<uint16_t>(block.area.size()));
  b[ix::kKind] = block.kind;
  std::copy(block.area.begin(), block.area.end(), b + ix::kDataArea);
}

Block IndexBlock(uint8_t kind, const Node& node, const std::vector<Node>& below) {
  Block block;
  block.kind = kind;
  for (size_t c = node.firstChild; c < node.endChild; ++c) {
    block.area.push_back(static_cast<uint8_t>(below[c].firstKey.size()));
    block.area.insert(block.area.end(), below[c].firstKey.begin(), below[c].firstKey.end());
    qx::AppendBE16(block.area, static_cast<uint16_t>(below[c].block));
  }
  return block;
}

}  // namespace

Status MakeIndexFile(const std::vector<KeywordEntry>& entries, const IndexShape& shape,
                     IndexFile& out) {
  if (shape.leafBytes < 50 || shape.leafBytes > ix::kDataAreaSize) {
    return Error("leaf bytes must be 50 to 500");
  }
  // With one entry per block every level would be as long as the one below, and the grouping loop
  // would not end.
  if (shape.indexEntries == 1) return Error("index entries per block must be 0 or at least 2");
  // Without entries the top level would be empty, and levels[top][0] below would not exist.
  if (entries.empty()) return Error("no keyword: the index needs at least one key");
  const size_t maxEntries = shape.indexEntries == 0 ? SIZE_MAX : shape.indexEntries;

  std::vector<LeafRun> runs;
  if (Status st = PackLeaves(entries, shape.leafBytes, runs); !st.ok) return st;

  std::vector<std::vector<Node>> levels(1);
  for (size_t i = 0; i < runs.size(); ++i) levels[0].push_back({runs[i].firstKey, 0, 0, 0});
  // The body runs at least once, so even a single leaf run gets a root above it and top is at
  // least 1.
  do {
    levels.push_back(GroupLevel(levels.back(), maxEntries));
  } while (levels.back().size() > 1);
  const size_t top = levels.size() - 1;

  // Block numbers: root, leaf runs (with inner blocks between them when
  // asked), end block, the remaining inner blocks.
  size_t next = 1;
  std::vector<bool> placed(levels.size() > 1 ? levels[1].size() : 0, false);
  // With top at 1, level 1 is the root itself, which has its fixed number and must not be placed
  // among the leaves.
  const bool between = shape.innerBetweenLeaves && top >= 2;
  size_t parent = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    levels[0][i].block = next;
    // The number after a run skips its continuations: a leaf at 5 with two of them occupies 5 to
    // 7, and the next free number is 8.
    next += 1 + runs[i].continuations.size();
    // An inner block follows its last leaf run, except for the last parent, which goes behind the
    // end block. For five runs without continuations and two entries per block, leaves get 1, 2,
    // 4, 5 and 7, inner blocks 3 and 6, the end block 8, the third parent 9 and the next level 10
    // and 11, making 12 blocks in all.
    if (between && levels[1][parent].endChild == i + 1) {
      if (parent + 1 < levels[1].size()) {
        levels[1][parent].block = next++;
        placed[parent] = true;
      }
      ++parent;
    }
  }
  const size_t endBlock = next++;
  for (size_t level = 1; level < top; ++level) {
    for (size_t n = 0; n < levels[level].size(); ++n) {
      if (level == 1 && placed[n]) continue;
      levels[level][n].block = next++;
    }
  }
  levels[top][0].block = ix::kRootBlock;
  // Block n is record n, and the search reads no record behind 32767.
  if (next > size_t{ix::kLastBlock} + 1) {
    out.blocksNeeded = next;
    std::string message = "INV.QX0 is full: the index needs " + WithThousands(next) +
                          " blocks of 512 bytes, and the search numbers them only up to " +
                          std::to_string(ix::kLastBlock) + " (32,768 blocks)";
    if (shape.leafBytes < ix::kDataAreaSize) {
      message += "; --leaf-bytes 500 fills every leaf";
    }
    return Error(message);
  }

  out.bytes.assign(next * ix::kBlockSize, 0);
  out.blocks = next;
  for (size_t i = 0; i < runs.size(); ++i) {
    const size_t b = levels[0][i].block;
    WriteBlock(out.bytes, b, runs[i].leaf);
    for (size_t c = 0; c < runs[i].continuations.size(); ++c) {
      WriteBlock(out.bytes, b + 1 + c, runs[i].continuations[c]);
    }
    // This total and innerBlocks are added to, so out should come in fresh.
    out.continuationBlocks += runs[i].continuations.size();
  }
  WriteBlock(out.bytes, endBlock, Block{ix::kKindRootOrEnd, {}});
  // Level 0 is already written. Every node here reads its children's numbers from the level below,
  // and only the top one gets the root kind.
  for (size_t level = 1; level <= top; ++level) {
    const uint8_t kind = level == top ? ix::kKindRootOrEnd : ix::kKindInner;
    for (const Node& node : levels[level]) {
      WriteBlock(out.bytes, node.block, IndexBlock(kind, node, levels[level - 1]));
    }
    // The root is left out of innerBlocks, while levels below counts both the leaf level and the
    // root.
    if (level < top) out.innerBlocks += levels[level].size();
  }
  out.levels = levels.size();
  out.leafBlocks = runs.size();
  return Ok();
}

}  // namespace qxdb
