/*
 * Gives access to single blocks of an index held in memory and puts decoding faults into words.
 * The two Read functions hand a block to the search's decoders and, when one refuses it, pass the
 * fault record to DescribeFault, which quotes the entry's key where the fault kind allows it.
 */
#include "qxdb/database/index_blocks.h"

#include <algorithm>

#include "platform/cp437.h"
#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;
using qx::IndexFaultKind;

// The key of the entry a fault names; only called for faults found after
// the entry's frame was decoded, so the key lies inside the used length.
std::string FaultKey(const uint8_t* block, const qx::IndexFault& fault) {
  // The stored length byte may itself be wrong, so it is cut to what is left of the block: a
  // length of 30 with 10 bytes remaining shows 10.
  const size_t at = ix::PositionOffset(fault.position);
  const size_t k = std::min<size_t>(block[at], ix::kBlockSize - at - 1);
  return "'" + ShowKey(std::string(reinterpret_cast<const char*>(block + at + 1), k)) + "'";
}

}  // namespace

// The division drops a partial block at the end of the file, so it is not counted.
size_t IndexBlocks::Count() const { return bytes.size() / ix::kBlockSize; }

// Does no range check: block must be below Count(). The pointer leads into the caller's vector and
// holds only while that is neither resized nor destroyed.
const uint8_t* IndexBlocks::Block(size_t block) const { return &bytes[block * ix::kBlockSize]; }

uint16_t IndexBlocks::Used(size_t block) const {
  return qx::GetLE16(Block(block) + ix::kUsedLength);
}

uint8_t IndexBlocks::Kind(size_t block) const { return qx::BlockKind(Block(block)); }

uint16_t IndexBlocks::OwnNumber(size_t block) const {
  return qx::GetLE16(Block(block) + ix::kOwnBlock);
}

bool ReadKeywordEntries(const IndexBlocks& index, size_t block,
                        std::vector<qx::KeywordEntryView>& entries, std::string& fault) {
  qx::IndexFault f;
  if (qx::DecodeKeywordBlock(index.Block(block), entries, f)) return true;
  fault = DescribeFault(index.Block(block), f);
  return false;
}

bool ReadIndexEntries(const IndexBlocks& index, size_t block,
                      std::vector<qx::IndexEntryView>& entries, std::string& fault) {
  qx::IndexFault f;
  if (qx::DecodeIndexBlock(index.Block(block), entries, f)) return true;
  fault = DescribeFault(index.Block(block), f);
  return false;
}

// What fault.value means depends on the kind: a used length, a key, list or name length, or a
// document number. Only kinds found after the entry's frame was decoded may call FaultKey; the
// earlier ones name just the position.
std::string DescribeFault(const uint8_t* block, const qx::IndexFault& fault) {
  const std::string at = std::to_string(fault.position);
  const std::string used = std::to_string(fault.used);
  const std::string value = std::to_string(fault.value);
  const std::string dataByte = std::to_string(fault.dataOffset);
  switch (fault.kind) {
    case IndexFaultKind::kNone:
      return "no fault";
    case IndexFaultKind::kUsedLength:
      return "used length " + value + " exceeds 500";
    case IndexFaultKind::kIndexEntryPastUsed:
      return "index entry at position " + at + " runs past the used length " + used;
    case IndexFaultKind::kEntryPastUsed:
      return "entry at position " + at + " runs past the used length " + used;
    case IndexFaultKind::kKeyLength:
      return "entry at position " + at + ": key length " + value + " (must be 1 to 20)";
    case IndexFaultKind::kListPastUsed:
      return "entry " + FaultKey(block, fault) + " at position " + at + ": list length " + value +
             " runs past the used length " + used;
    case IndexFaultKind::kListLength:
      return "entry " + FaultKey(block, fault) + ": list length " + value +
             " is not a positive even number";
    case IndexFaultKind::kDocumentNumber:
      return "entry " + FaultKey(block, fault) + ": document number " + value + " at data byte " +
             dataByte + " (must be 1 to 32767)";
    // Both name faults share one message, since it states the length range and the need to lie
    // inside the list together.
    case IndexFaultKind::kNameLength:
    case IndexFaultKind::kNamePastList:
      return "entry " + FaultKey(block, fault) + ": name at data byte " + dataByte +
             " has length " + value + " (1 to 20, inside the list)";
  }
  return "unknown fault";
}

std::string ShowKey(const std::string& key) { return qx::Cp437ToUtf8(key); }

}  // namespace qxdb
