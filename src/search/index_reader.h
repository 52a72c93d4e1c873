// The index reader: the descent through the tree, the forward scan over the
// leaf sequence and the cursor over a keyword's document numbers, all on the
// one scan state of IndexFile.
//
//   if (!DescendToLeaf(st, index, prefix)) return;                  // to a leaf
//   if (ScanToKey(st, index, prefix) == kValueGreater) return;      // first key not smaller
//   while (!st.fatalFlag && OnLeaf(index.scan)) {
//     ... CurrentKey(index.scan), index.scan.entry.kind ...
//     for (bool more = FirstDocument(st, index, d); more; more = NextDocument(st, index, d)) ...
//     NextEntry(st, index);
//   }
//
// A lookup value is the characters that take part in the comparison: the
// literal prefix of a search value, a synonym name in full.
//
// Every block read is followed by CheckIo with the file's name (index.file.name).
// A block or entry the checked decoders refuse, at the moment the reader
// comes to it, a descent that comes back to a block it passed, a block
// number above 32767 and a continuation that leads to a root, end or leaf
// block are reported as a corrupt file (ReportCorruptFile, status 30). Both
// reports set the fatal flag and end the operation at once: it returns false
// (ScanToKey: kValueGreater) and reads no further block. Callers stop on the
// fatal flag.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "search/index_file.h"
#include "storage/byte_order.h"
#include "storage/record_file.h"
#include "storage/storage.h"

namespace qx {

// Results of CompareKey and ScanToKey.
inline constexpr int kValueSmaller = 0;
inline constexpr int kValueEqual = 1;
inline constexpr int kValueGreater = 2;  // ScanToKey: no key is not smaller

// The value against the key over min(lengths) unsigned bytes, then the
// shorter one is the smaller.
int CompareKey(std::string_view value, std::string_view key);

// Makes block n the current block: reads it into the scan's buffer, checked.
bool ReadIndexBlock(Storage& st, IndexFile& index, uint16_t n);

// From the root block down to a leaf block before which no leaf holds a key
// not smaller than the value; the scan stands on that leaf.
bool DescendToLeaf(Storage& st, IndexFile& index, std::string_view value);

// From the start of the current leaf block to the first keyword entry whose
// key is not smaller than the value: kValueEqual or kValueSmaller with the
// scan on it, kValueGreater when the walk reached the end block.
int ScanToKey(Storage& st, IndexFile& index, std::string_view value);

inline bool OnLeaf(const IndexScan& scan) {
  return BlockKind(scan.block.data()) == indexfmt::kKindLeaf;
}

// NextEntry beyond its common case: into later blocks, or a refused entry.
bool NextEntryFrom(Storage& st, IndexFile& index);

// To the next keyword entry, into later leaf blocks where needed; blocks of
// any kind other than 0 and 2 are passed over. OnLeaf then tells whether the
// scan is still in the leaf sequence or on the end block. The next entry of
// the same leaf block is taken here, inline also where the compiler would
// rather call it: a walk steps through every entry of the index.
[[gnu::always_inline]] inline bool NextEntry(Storage& st, IndexFile& index) {
  IndexScan& s = index.scan;
  const size_t position = s.entry.next;
  IndexFault fault;
  if (position <= s.endPosition && OnLeaf(s) &&
      DecodeKeywordEntry(s.block.data(), s.endPosition, position, s.entry, fault)) {
    s.entryPosition = s.entry.position;
    s.keyLength = s.entry.keyLength;
    return true;
  }
  return NextEntryFrom(st, index);
}
inline std::string_view CurrentKey(const IndexScan& scan) {
  return KeyOf(scan.block.data(), scan.entry);
}

// One step of a walk that passes over entries: whether the entry at
// position is one KeywordFrameFits accepts and passOver(key) wants passed;
// next is then the position behind it.
template <typename PassOver>
[[gnu::always_inline]] inline bool PassesEntry(const uint8_t* block, uint16_t used, size_t position,
                                               size_t& next, PassOver& passOver) {
  uint8_t keyLength = 0;
  return position <= used && KeywordFrameFits(block, used, position, keyLength, next) &&
         passOver(std::string_view(
             reinterpret_cast<const char*>(block + indexfmt::PositionOffset(position + 1)),
             keyLength));
}

// What a walk that passes over entries foresaw of the leaf block behind the
// one it walked: where passing over its entries from `from` on stops, when
// the block as read is the block as foreseen.
struct PassedAhead {
  bool held = false;
  uint16_t block = 0;
  uint16_t from = 0;
  uint16_t stop = 0;
  uint64_t stamp = 0;  // of the peek it was foreseen from
};

// Passing over the entries of two blocks side by side: each walk waits on
// its own entries' lengths, so the two wait at the same time. The first
// block's from `first` on, the second's from position 1 on; each position is
// left where its walk stops, and second's step behind entry 1 in
// secondBehindOne (0 when entry 1 is not passed).
template <typename PassOver>
void PassSideBySide(const uint8_t* block, uint16_t used, size_t& first, const uint8_t* following,
                    uint16_t followingUsed, size_t& second, size_t& secondBehindOne,
                    PassOver& passOver) {
  // One step of a walk: false, with the position left, where it stops.
  const auto step = [&passOver](const uint8_t* b, uint16_t u, size_t& at) {
    size_t next = 0;
    if (!PassesEntry(b, u, at, next, passOver)) return false;
    at = next;
    return true;
  };
  second = 1;
  bool secondGoesOn = step(following, followingUsed, second);
  secondBehindOne = secondGoesOn ? second : 0;
  bool firstGoesOn = true;
  while (firstGoesOn && secondGoesOn) {
    firstGoesOn = step(block, used, first);
    secondGoesOn = step(following, followingUsed, second);
  }
  while (firstGoesOn) firstGoesOn = step(block, used, first);
  while (secondGoesOn) secondGoesOn = step(following, followingUsed, second);
}

// NextEntry, passing over the entries whose key passOver(key) wants passed
// (the key lies in the block behind its entry's length byte, so the eight
// bytes that end where the key ends lie in the block too), in the current
// leaf block and in the leaf blocks behind it: of those only the frame is
// decoded, with the checks of every entry; the scan stands on the first
// other entry, or on the end block. passOver must say of a key only what the
// walk would decide for it itself (a passed key is neither taken nor the end
// of the walk), and nothing else. Blocks are read only where NextEntry reads
// them, and an entry refused is reported when the walk comes to it.
//
// Where the file system has the following block at hand without reading
// (PeekRecord), its entries are passed over side by side with the current
// block's, and what was found is kept in `ahead` for when the walk comes to
// that block: it is used only if the block the walk then reads is the same.
template <typename PassOver>
bool NextEntryPassing(Storage& st, IndexFile& index, PassOver passOver, PassedAhead& ahead) {
  namespace ix = indexfmt;
  IndexScan& s = index.scan;
  while (OnLeaf(s)) {
    const uint8_t* block = s.block.data();
    const uint16_t used = s.endPosition;
    size_t position = s.entry.next;
    if (ahead.held && ahead.block == s.blockNumber && ahead.from == position &&
        StillPeeked(st, index.file, ahead.stamp)) {
      // The block was read from the bytes it was foreseen from.
      ahead.held = false;
      position = ahead.stop;
    } else {
      // Unless the following block was foreseen from an earlier entry of
      // this one, it is looked at side by side with this one where it is at
      // hand; no call on the file system is made while its bytes are used.
      const bool foreseen = ahead.held && ahead.block == s.blockNumber + 1;
      if (!foreseen) ahead.held = false;
      uint64_t stamp = 0;
      const uint8_t* following = !foreseen && s.blockNumber < ix::kLastBlock
                                     ? PeekRecord(st, index.file, s.blockNumber + 1, stamp)
                                     : nullptr;
      const uint16_t followingUsed =
          following != nullptr ? GetLE16(following + ix::kUsedLength) : 0;
      if (following != nullptr && BlockKind(following) == ix::kKindLeaf &&
          followingUsed <= ix::kDataAreaSize) {
        size_t second = 0;
        size_t secondBehindOne = 0;
        PassSideBySide(block, used, position, following, followingUsed, second, secondBehindOne,
                       passOver);
        if (secondBehindOne != 0) {
          ahead = {true, static_cast<uint16_t>(s.blockNumber + 1),
                   static_cast<uint16_t>(secondBehindOne), static_cast<uint16_t>(second), stamp};
        }
      } else {
        size_t next = 0;
        while (PassesEntry(block, used, position, next, passOver)) position = next;
      }
    }
    // The passed entries are the current one's as far as NextEntry goes.
    s.entry.next = static_cast<uint16_t>(position);
    // An entry of this block that is not passed over, or a refused one.
    if (position <= used) break;
    // Into the following leaf block, whose first entry is passed over here
    // as well when it may be.
    if (!NextEntry(st, index)) return false;
    if (!OnLeaf(s) || !passOver(CurrentKey(s))) return true;
  }
  return NextEntry(st, index);
}

// From a part whose continuation mark is set to the next part: the next
// block, which is no root, end or leaf block, becomes current and the scan
// stands on its entry at position 1.
bool NextPart(Storage& st, IndexFile& index);

// The cursor over the document numbers of the current kind-0 entry. First
// gives the first number; Next gives the next one, following the parts in
// the continuation blocks, and false when the list is exhausted, the scan
// then being on the entry's last part, whose count is the keyword's total.
// False also after a report (fatal).
bool FirstDocument(Storage& st, IndexFile& index, uint16_t& document);
bool NextDocument(Storage& st, IndexFile& index, uint16_t& document);

// The document numbers of the current kind-0 entry a part at a time, with
// the same reads and checks as FirstDocument and NextDocument: take(words,
// count) gets each part's checked numbers as big-endian words, and those of
// a part before a refused number. True when the list was exhausted (the scan
// then on the entry's last part); false after a report (fatal).
bool ReportCorruptIndex(Storage& st, IndexFile& index);
template <typename Take>
bool ForEachDocumentPart(Storage& st, IndexFile& index, Take take) {
  while (true) {
    IndexScan& s = index.scan;
    IndexFault fault;
    size_t valid = 0;
    const bool whole = CheckListDocuments(s.block.data(), s.entry, valid, fault);
    if (valid > 0) take(ListWords(s.block.data(), s.entry), valid);
    if (!whole) return ReportCorruptIndex(st, index);
    // The cursor stands behind the part's last number, as NextDocument
    // leaves it.
    s.listPosition = s.entry.next;
    if (s.entry.continuation == 0) return true;
    if (!NextPart(st, index)) return false;
  }
}

// ForEachDocumentPart's common case without its loop: the current entry is
// one part of one to four numbers that the checks accept. Gives them as
// CheckShortList does and leaves the scan as ForEachDocumentPart leaves it;
// false, with nothing changed, for any other entry.
inline bool TakeShortList(IndexScan& s, uint64_t& four) {
  if (s.entry.continuation != 0 || !CheckShortList(s.block.data(), s.entry, four)) return false;
  s.listPosition = s.entry.next;
  return true;
}

// Where the scan stands, kept across a lookup in the middle of a scan.
struct IndexScanMark {
  uint16_t blockNumber = 0;
  uint16_t entryPosition = 0;
  uint16_t endPosition = 0;
  uint8_t keyLength = 0;
};

IndexScanMark SaveScan(const IndexScan& scan);
// Reads the saved block again and puts the scan back on the saved entry.
bool RestoreScan(Storage& st, IndexFile& index, const IndexScanMark& mark);

}  // namespace qx
