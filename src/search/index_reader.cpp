#include "search/index_reader.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

#include "storage/file_checks.h"

namespace qx {
namespace {

namespace ix = indexfmt;

bool Corrupt(Storage& st, IndexFile& index) {
  ReportCorruptFile(st, index.file.name);
  return false;
}

// End position := the used length of the current block.
bool TakeEndPosition(Storage& st, IndexFile& index) {
  IndexFault fault;
  if (!DecodeUsedLength(index.scan.block.data(), index.scan.endPosition, fault)) {
    return Corrupt(st, index);
  }
  return true;
}

// Puts the scan on the keyword entry at position of the current block.
bool StandOn(Storage& st, IndexFile& index, size_t position) {
  IndexScan& s = index.scan;
  IndexFault fault;
  // Decoded in place: a refused entry ends the scan with the report anyway.
  if (!DecodeKeywordEntry(s.block.data(), s.endPosition, position, s.entry, fault)) {
    return Corrupt(st, index);
  }
  s.entryPosition = s.entry.position;
  s.keyLength = s.entry.keyLength;
  return true;
}

// The block behind the current one. Block numbers do not wrap: a walk ends
// at block 32767.
bool ReadFollowingBlock(Storage& st, IndexFile& index) {
  if (index.scan.blockNumber >= ix::kLastBlock) return Corrupt(st, index);
  return ReadIndexBlock(st, index, static_cast<uint16_t>(index.scan.blockNumber + 1));
}

// The first number of the current part's document list.
bool StartList(Storage& st, IndexFile& index, uint16_t& document) {
  IndexScan& s = index.scan;
  IndexFault fault;
  s.listPosition = s.entry.dataPosition;
  if (!CheckDocumentList(s.entry, fault) ||
      !DecodeDocument(s.block.data(), s.entry, s.listPosition, document, fault)) {
    return Corrupt(st, index);
  }
  return true;
}

// The blocks a descent has passed. A descent passes one block per level of
// the tree, so a short list serves; a longer path, which only a damaged
// index has, is kept in a set of every block number.
class PassedBlocks {
 public:
  // Whether the block was passed before; records it.
  bool PassedAgain(uint16_t block) {
    if (all_ != nullptr) return TestAndSet(block);
    for (size_t i = 0; i < count_; ++i) {
      if (few_[i] == block) return true;
    }
    if (count_ < few_.size()) {
      few_[count_++] = block;
      return false;
    }
    all_ = std::make_unique<std::bitset<ix::kLastBlock + 1>>();
    for (uint16_t passed : few_) all_->set(passed);
    return TestAndSet(block);
  }

 private:
  bool TestAndSet(uint16_t block) {
    if (all_->test(block)) return true;
    all_->set(block);
    return false;
  }

  std::array<uint16_t, 16> few_{};
  size_t count_ = 0;
  std::unique_ptr<std::bitset<ix::kLastBlock + 1>> all_;
};

}  // namespace

int CompareKey(std::string_view value, std::string_view key) {
  const size_t n = std::min(value.size(), key.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t v = static_cast<uint8_t>(value[i]);
    const uint8_t k = static_cast<uint8_t>(key[i]);
    if (v != k) return v < k ? kValueSmaller : kValueGreater;
  }
  if (value.size() == key.size()) return kValueEqual;
  return value.size() < key.size() ? kValueSmaller : kValueGreater;
}

bool ReadIndexBlock(Storage& st, IndexFile& index, uint16_t n) {
  index.scan.blockNumber = n;
  ReadRecord(st, index.file, n, index.scan.block.data());
  return CheckIo(st, index.file.name);
}

bool DescendToLeaf(Storage& st, IndexFile& index, std::string_view value) {
  IndexScan& s = index.scan;
  PassedBlocks passed;  // a child met again would lead round in circles
  if (!ReadIndexBlock(st, index, ix::kRootBlock)) return false;
  (void)passed.PassedAgain(ix::kRootBlock);
  while (true) {
    if (!TakeEndPosition(st, index)) return false;
    // At least one comparison is made, so an index block needs an entry.
    size_t position = 1;
    uint16_t child = 0;
    while (true) {
      IndexEntryView entry;
      IndexFault fault;
      if (!DecodeIndexEntry(s.block.data(), s.endPosition, position, entry, fault)) {
        return Corrupt(st, index);
      }
      if (position == 1) child = entry.child;
      if (CompareKey(value, KeyOf(s.block.data(), entry)) != kValueGreater) break;
      // The child of the last entry smaller than the value: the keys under
      // it may reach up to the next entry's key, which may equal the value.
      child = entry.child;
      position = entry.next;
      if (position > s.endPosition) break;
    }
    s.entryPosition = static_cast<uint16_t>(position);
    if (child > ix::kLastBlock || passed.PassedAgain(child)) return Corrupt(st, index);
    if (!ReadIndexBlock(st, index, child)) return false;
    if (OnLeaf(s)) return true;
  }
}

int ScanToKey(Storage& st, IndexFile& index, std::string_view value) {
  if (!TakeEndPosition(st, index) || !StandOn(st, index, 1)) return kValueGreater;
  while (true) {
    const int result = CompareKey(value, CurrentKey(index.scan));
    if (result != kValueGreater) return result;
    if (!NextEntry(st, index) || !OnLeaf(index.scan)) return result;
  }
}

bool NextEntryFrom(Storage& st, IndexFile& index) {
  IndexScan& s = index.scan;
  size_t position = s.entry.next;
  if (position > s.endPosition) {
    do {
      if (!ReadFollowingBlock(st, index)) return false;
    } while (BlockKind(s.block.data()) != ix::kKindRootOrEnd && !OnLeaf(s));
    if (!TakeEndPosition(st, index)) return false;
    position = 1;
  }
  s.entryPosition = static_cast<uint16_t>(position);
  if (OnLeaf(s)) return StandOn(st, index, position);
  return true;
}

bool NextPart(Storage& st, IndexFile& index) {
  if (!ReadFollowingBlock(st, index)) return false;
  const uint8_t kind = BlockKind(index.scan.block.data());
  if (kind == ix::kKindRootOrEnd || kind == ix::kKindLeaf) return Corrupt(st, index);
  return TakeEndPosition(st, index) && StandOn(st, index, 1);
}

bool FirstDocument(Storage& st, IndexFile& index, uint16_t& document) {
  return StartList(st, index, document);
}

bool NextDocument(Storage& st, IndexFile& index, uint16_t& document) {
  IndexScan& s = index.scan;
  s.listPosition = static_cast<uint16_t>(s.listPosition + ix::kDocumentNumberSize);
  if (s.listPosition >= s.entry.next) {  // beyond the part's last data byte
    if (s.entry.continuation == 0) return false;
    return NextPart(st, index) && StartList(st, index, document);
  }
  IndexFault fault;
  if (!DecodeDocument(s.block.data(), s.entry, s.listPosition, document, fault)) {
    return Corrupt(st, index);
  }
  return true;
}

bool ReportCorruptIndex(Storage& st, IndexFile& index) { return Corrupt(st, index); }

IndexScanMark SaveScan(const IndexScan& scan) {
  return {scan.blockNumber, scan.entryPosition, scan.endPosition, scan.keyLength};
}

bool RestoreScan(Storage& st, IndexFile& index, const IndexScanMark& mark) {
  IndexScan& s = index.scan;
  const bool read = ReadIndexBlock(st, index, mark.blockNumber);
  s.endPosition = mark.endPosition;
  s.entryPosition = mark.entryPosition;
  s.keyLength = mark.keyLength;
  if (!read) return false;
  if (BlockKind(s.block.data()) == ix::kKindRootOrEnd) return true;  // the end block: no entry
  return StandOn(st, index, mark.entryPosition);
}

}  // namespace qx
