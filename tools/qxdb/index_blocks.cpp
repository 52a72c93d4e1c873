/*
 * Reads search index blocks that lie one after another in a byte vector. The small accessors find
 * a field from the block number and a position in the data area, counted from 1, and do no range
 * checks. ReadKeywordEntries and ReadIndexEntries build on them: they walk a block's entries from
 * position 1 to its used length and check each entry against that length before taking its fields.
 */
#include "qxdb/index_blocks.h"

#include "platform/cp437.h"
#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

}  // namespace

// Whole blocks only: the division drops an incomplete block at the end.
size_t IndexBlocks::Count() const { return bytes.size() / ix::kBlockSize; }

uint16_t IndexBlocks::Used(size_t block) const {
  return qx::GetLE16(&bytes[block * ix::kBlockSize + ix::kUsedLength]);
}

uint8_t IndexBlocks::Kind(size_t block) const { return bytes[block * ix::kBlockSize + ix::kKind]; }

uint16_t IndexBlocks::OwnNumber(size_t block) const {
  return qx::GetLE16(&bytes[block * ix::kBlockSize + ix::kOwnBlock]);
}

uint8_t IndexBlocks::At(size_t block, size_t position) const {
  return bytes[block * ix::kBlockSize + ix::PositionOffset(position)];
}

// Words in the data area are big-endian, unlike the little-endian header fields above: bytes 01 02
// give 258. Both position and position + 1 are read.
uint16_t IndexBlocks::WordAt(size_t block, size_t position) const {
  return qx::GetBE16(&bytes[block * ix::kBlockSize + ix::PositionOffset(position)]);
}

std::string IndexBlocks::KeyAt(size_t block, size_t position, size_t length) const {
  const uint8_t* p = &bytes[block * ix::kBlockSize + ix::PositionOffset(position)];
  return std::string(reinterpret_cast<const char*>(p), length);
}

// On false, fault describes the first bad entry and entries holds those before it; on true, fault
// is left untouched. A used length of 0 gives true and no entries.
bool ReadKeywordEntries(const IndexBlocks& index, size_t block,
                        std::vector<KeywordEntryView>& entries, std::string& fault) {
  entries.clear();
  const size_t used = index.Used(block);
  if (used > ix::kDataAreaSize) {
    fault = "used length " + std::to_string(used) + " exceeds 500";
    return false;
  }
  for (size_t p = 1; p <= used;) {
    KeywordEntryView e;
    e.position = p;
    const size_t k = index.At(block, p);
    // Tests the last position of the entry's fixed fields, so that the reads below stay within the
    // used length. The list length is among them and can only be checked after that.
    if (p + k + ix::kEntryDataAfterKey > used) {
      fault = "entry at position " + std::to_string(p) + " runs past the used length " +
              std::to_string(used);
      return false;
    }
    const size_t after = p + k + 1;
    e.key = index.KeyAt(block, p + 1, k);
    e.kind = index.At(block, after + ix::kEntryKindAfterKey);
    e.count = index.WordAt(block, after + ix::kDocumentCountAfterKey);
    e.mark = index.WordAt(block, after + ix::kContinuationAfterKey);
    e.listLength = index.WordAt(block, after + ix::kListLengthAfterKey);
    e.dataPosition = after + ix::kEntryDataAfterKey;
    // The list's last position is dataPosition + listLength - 1: data at 20 with length 4 ends at
    // 23. An empty list passes, ending just before its data position.
    if (e.dataPosition + e.listLength - 1 > used) {
      fault = "entry '" + ShowKey(e.key) + "' at position " + std::to_string(p) + ": list length " +
              std::to_string(e.listLength) + " runs past the used length " + std::to_string(used);
      return false;
    }
    entries.push_back(e);
    p = e.dataPosition + e.listLength;
  }
  return true;
}

bool ReadIndexEntries(const IndexBlocks& index, size_t block, std::vector<IndexEntryView>& entries,
                      std::string& fault) {
  entries.clear();
  const size_t used = index.Used(block);
  if (used > ix::kDataAreaSize) {
    fault = "used length " + std::to_string(used) + " exceeds 500";
    return false;
  }
  for (size_t p = 1; p <= used;) {
    const size_t k = index.At(block, p);
    // A length byte, k key bytes and a two-byte word: with p = 1 and k = 4 the key is at 2 to 5
    // and the word at 6 and 7, so used must be at least 7.
    if (p + k + 2 > used) {
      fault = "index entry at position " + std::to_string(p) + " runs past the used length " +
              std::to_string(used);
      return false;
    }
    entries.push_back({p, index.KeyAt(block, p + 1, k), index.WordAt(block, p + k + 1)});
    p += k + ix::kIndexEntryOverhead;
  }
  return true;
}

// For messages only; the entries keep the raw CP437 bytes. Byte 8E, for example, is shown as "Ä".
std::string ShowKey(const std::string& key) { return qx::Cp437ToUtf8(key); }

}  // namespace qxdb
