/*
 * Clears, tests and walks a set of document numbers held as one bit each in 64-bit words. Removal
 * leaves the highest group as it was, so that group is only an upper bound: both walks stop behind
 * it and may pass empty words on the way. A walk's whole state is its cursor, so successive calls
 * continue where the last one ended.
 */
#include "search/result_bitmap.h"

#include <algorithm>
#include <bit>

namespace qx {
namespace {

constexpr size_t kWordsPerGroup = 4;
constexpr uint32_t kGroupSize = 256;

uint64_t Bit(uint16_t document) { return uint64_t{1} << (document % 64); }

// Bits from..to (inclusive) of word w: both lie in the word.
uint64_t Mask(uint32_t from, uint32_t to) {
  // A shift by 64 is undefined, so a range ending on bit 63 takes the full word instead. For bits
  // 2 to 5, upTo is 0x3F and the result 0x3C.
  const uint64_t upTo = to % 64 == 63 ? ~uint64_t{0} : (uint64_t{1} << (to % 64 + 1)) - 1;
  return upTo & ~((uint64_t{1} << (from % 64)) - 1);
}

void ClearBits(ResultBitmap& bitmap, uint32_t first, uint32_t last) {
  for (uint32_t w = first / 64; w <= last / 64; ++w) {
    const uint32_t from = std::max(first, w * 64);
    const uint32_t to = std::min(last, w * 64 + 63);
    bitmap.words[w] &= ~Mask(from, to);
  }
}

bool GroupEmpty(const ResultBitmap& bitmap, uint32_t group) {
  const auto begin = bitmap.words.begin() + group * kWordsPerGroup;
  return std::all_of(begin, begin + kWordsPerGroup, [](uint64_t w) { return w == 0; });
}

}  // namespace

void ClearBitmap(ResultBitmap& bitmap) {
  bitmap.words.fill(0);
  bitmap.highestGroup = 0;
  bitmap.found = false;
}

void RemoveRange(ResultBitmap& bitmap, uint16_t first, uint16_t last) {
  last = std::min(last, kLastBitmapDocument);
  // Also catches a first above 32767, since last has been lowered to that limit; no word past the
  // array is touched.
  if (last < first) return;
  const uint32_t firstGroup = first / kGroupSize;
  const uint32_t lastGroup = last / kGroupSize;
  if (firstGroup == lastGroup) {
    ClearBits(bitmap, first, last);
    return;
  }
  ClearBits(bitmap, first, firstGroup * kGroupSize + kGroupSize - 1);
  // Only the groups strictly between are filled: 300 to 1000 clears 300 to 511, words 8 to 11,
  // then 768 to 1000. For neighbouring groups the range is empty.
  std::fill(bitmap.words.begin() + (firstGroup + 1) * kWordsPerGroup,
            bitmap.words.begin() + lastGroup * kWordsPerGroup, 0);
  ClearBits(bitmap, lastGroup * kGroupSize, last);
}

bool HasDocument(const ResultBitmap& bitmap, uint16_t document) {
  return document <= kLastBitmapDocument && (bitmap.words[document / 64] & Bit(document)) != 0;
}

bool NextMember(const ResultBitmap& bitmap, BitmapCursor& cursor, uint16_t& document) {
  const uint32_t end = (uint32_t{bitmap.highestGroup} + 1) * kGroupSize;
  while (cursor.next < end) {
    const uint32_t group = cursor.next / kGroupSize;
    // A group is skipped whole only from its first number; further in, the walk goes word by word.
    if (cursor.next % kGroupSize == 0 && GroupEmpty(bitmap, group)) {
      cursor.next += kGroupSize;
      continue;
    }
    const uint32_t w = cursor.next / 64;
    const uint64_t rest = bitmap.words[w] & ~((uint64_t{1} << (cursor.next % 64)) - 1);
    if (rest == 0) {
      cursor.next = (w + 1) * 64;
      continue;
    }
    document = static_cast<uint16_t>(w * 64 + std::countr_zero(rest));
    cursor.next = document + 1u;
    return true;
  }
  return false;
}

size_t NextMembers(const ResultBitmap& bitmap, BitmapCursor& cursor, uint16_t* documents,
                   size_t room) {
  const uint32_t end = (uint32_t{bitmap.highestGroup} + 1) * kGroupSize;
  size_t count = 0;
  while (count < room && cursor.next < end) {
    const uint32_t w = cursor.next / 64;
    uint64_t rest = bitmap.words[w] & ~((uint64_t{1} << (cursor.next % 64)) - 1);
    // Moved on before the word's bits are taken, and set back below if room runs out among them.
    // With room 2 and members 3, 9 and 20, the call gives 3 and 9 and leaves the cursor on 20.
    cursor.next = (w + 1) * 64;
    while (rest != 0) {
      if (count == room) {
        cursor.next = w * 64 + static_cast<uint32_t>(std::countr_zero(rest));
        return count;
      }
      documents[count++] = static_cast<uint16_t>(w * 64 + std::countr_zero(rest));
      // Drops the lowest set bit, the number just stored.
      rest &= rest - 1;
    }
  }
  return count;
}

}  // namespace qx
