// The documents of one search step: a bit for every document number 0 to
// 32767 in 128 groups of 256 (the group of a number is its high byte), the
// highest group a number was added to since the bitmap was cleared, and the
// found flag, set once the documents of a keyword entry are being taken.
// Numbers above 32767 are no document and are passed over.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "search/index_format.h"

namespace qx {

inline constexpr uint16_t kLastBitmapDocument = indexfmt::kMaxDocumentNumber;
inline constexpr size_t kBitmapGroups = 128;

struct ResultBitmap {
  std::array<uint64_t, kBitmapGroups * 4> words{};  // group g: words 4g to 4g+3
  uint8_t highestGroup = 0;
  bool found = false;
};

// Every bit cleared, highest group 0, found flag false.
void ClearBitmap(ResultBitmap& bitmap);
// Raises the highest group to the group of the number.
inline void AddDocument(ResultBitmap& bitmap, uint16_t document) {
  if (document > kLastBitmapDocument) return;
  bitmap.words[document / 64] |= uint64_t{1} << (document % 64);
  const auto group = static_cast<uint8_t>(document >> 8);
  if (group > bitmap.highestGroup) bitmap.highestGroup = group;
}
// Leaves the highest group as it is.
inline void RemoveDocument(ResultBitmap& bitmap, uint16_t document) {
  if (document > kLastBitmapDocument) return;
  bitmap.words[document / 64] &= ~(uint64_t{1} << (document % 64));
}
inline uint32_t BigEndianWord(const uint8_t* p) {
  uint16_t word = 0;
  std::memcpy(&word, p, 2);
  if constexpr (std::endian::native == std::endian::little) {
    word = static_cast<uint16_t>((word << 8) | (word >> 8));
  }
  return word;
}

// Every number of a list of big-endian words, as AddDocument and
// RemoveDocument each.
inline void AddListDocuments(ResultBitmap& bitmap, const uint8_t* words, size_t count) {
  uint32_t highest = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t document = BigEndianWord(words + 2 * i);
    if (document > kLastBitmapDocument) continue;
    bitmap.words[document / 64] |= uint64_t{1} << (document % 64);
    highest = document > highest ? document : highest;
  }
  const auto group = static_cast<uint8_t>(highest >> 8);
  if (group > bitmap.highestGroup) bitmap.highestGroup = group;
}
// The same for numbers already checked to be 1 to 32767, as the checked
// decoders give them: nothing to pass over.
inline void AddCheckedListDocuments(ResultBitmap& bitmap, const uint8_t* words, size_t count) {
  uint32_t highest = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t document = BigEndianWord(words + 2 * i) & kLastBitmapDocument;
    bitmap.words[document / 64] |= uint64_t{1} << (document % 64);
    highest = document > highest ? document : highest;
  }
  const auto group = static_cast<uint8_t>(highest >> 8);
  if (group > bitmap.highestGroup) bitmap.highestGroup = group;
}
// The four numbers of a word's 16-bit lanes, already checked to be 1 to
// 32767 (a number given twice is taken once).
inline void AddFourCheckedDocuments(ResultBitmap& bitmap, uint64_t four) {
  // Written out lane by lane: the four numbers are independent of each
  // other, and their highest is found as a tree of two steps.
  const auto d0 = static_cast<uint32_t>(four) & kLastBitmapDocument;
  const auto d1 = static_cast<uint32_t>(four >> 16) & kLastBitmapDocument;
  const auto d2 = static_cast<uint32_t>(four >> 32) & kLastBitmapDocument;
  const auto d3 = static_cast<uint32_t>(four >> 48) & kLastBitmapDocument;
  bitmap.words[d0 / 64] |= uint64_t{1} << (d0 % 64);
  bitmap.words[d1 / 64] |= uint64_t{1} << (d1 % 64);
  bitmap.words[d2 / 64] |= uint64_t{1} << (d2 % 64);
  bitmap.words[d3 / 64] |= uint64_t{1} << (d3 % 64);
  const uint32_t low = d0 > d1 ? d0 : d1;
  const uint32_t high = d2 > d3 ? d2 : d3;
  const auto group = static_cast<uint8_t>((low > high ? low : high) >> 8);
  if (group > bitmap.highestGroup) bitmap.highestGroup = group;
}
inline void RemoveListDocuments(ResultBitmap& bitmap, const uint8_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t document = BigEndianWord(words + 2 * i);
    if (document > kLastBitmapDocument) continue;
    bitmap.words[document / 64] &= ~(uint64_t{1} << (document % 64));
  }
}
// Clears first to last inclusive; nothing when last is smaller than first.
void RemoveRange(ResultBitmap& bitmap, uint16_t first, uint16_t last);
bool HasDocument(const ResultBitmap& bitmap, uint16_t document);

// The members in ascending order, group by group from group 0 up to the
// highest group, a group without members passed over whole.
struct BitmapCursor {
  uint32_t next = 0;  // the first number not yet looked at
};
bool NextMember(const ResultBitmap& bitmap, BitmapCursor& cursor, uint16_t& document);
// The next members, as many as room allows: their count, 0 after the last.
size_t NextMembers(const ResultBitmap& bitmap, BitmapCursor& cursor, uint16_t* documents,
                   size_t room);

}  // namespace qx
