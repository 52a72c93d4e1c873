// Lays keyword entries out as the blocks of INV.QX0.
//
// Block 0 is the root (kind 0). The leaf blocks (kind 2) follow from block 1
// and hold the entries in the given (ascending) order; an entry that does not
// fit into a leaf even when it starts one is split: the leaf takes as many
// whole units (document numbers, names) as fit, and the rest goes on in
// continuation blocks (kind 3) directly behind the leaf, one part per block.
// Every part's document count is the running count of units up to and
// including that part, so the last part carries the total. Behind the last
// leaf and its continuation blocks lies the end block (kind 0). Inner index
// blocks (kind 1) lie behind the end block, or, with innerBetweenLeaves, each
// inner block just above the leaves lies directly behind the last leaf it
// covers (the one above the final leaf still behind the end block).
//
// The key of an index entry is the smallest key under its child, so a descent
// for any value (also a prefix compared over a shorter length) ends on a leaf
// before which no key is not smaller than the value. Bytes 0-1 of every block
// hold its own number; bytes 5-11 are zero.
#pragma once

#include <cstdint>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"
#include "qxdb/build/keyword_entry.h"

namespace qxdb {

struct IndexFile {
  std::vector<uint8_t> bytes;
  size_t blocks = 0;  // of bytes, kept when a build lets them go
  size_t levels = 0;  // levels of the tree, the leaves included
  size_t leafBlocks = 0;
  size_t continuationBlocks = 0;
  size_t innerBlocks = 0;
  // When the index does not fit the 32,768 blocks the search can number:
  // how many it would need (0 otherwise).
  size_t blocksNeeded = 0;
};

// entries: ascending by key, several entries of one key together, kind 0 first.
Status MakeIndexFile(const std::vector<KeywordEntry>& entries, const IndexShape& shape,
                     IndexFile& out);

}  // namespace qxdb
