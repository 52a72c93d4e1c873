// Checked decoding of the blocks of INV.QX0.
//
// Every decoder is given the 512-byte block and the used length of its data
// area and reads nothing outside data-area positions 1 to the used length.
// What does not fit there, and the lengths and numbers the format rules out,
// are refused: the decoder returns false and fills an IndexFault that says
// what was wrong and where. The search decodes one entry, document number or
// name at a time as it walks; the database tool decodes whole blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "search/index_format.h"

namespace qx {

enum class IndexFaultKind : uint8_t {
  kNone,
  kUsedLength,          // value: the used length, above 500
  kIndexEntryPastUsed,  // an index entry's key or child runs past the used length
  kEntryPastUsed,       // a keyword entry's key or fixed fields run past the used length
  kKeyLength,           // value: a keyword entry's key length, 0 or above 20
  kListPastUsed,        // value: the list length; the entry data runs past the used length
  kListLength,          // value: a document list's length, below 2 or odd
  kDocumentNumber,      // value: a document number, 0 or above 32767
  kNameLength,          // value: a name's length, 0 or above 20
  kNamePastList,        // value: a name's length; the name runs past its part's list
};

struct IndexFault {
  IndexFaultKind kind = IndexFaultKind::kNone;
  uint16_t used = 0;        // used length of the block
  uint16_t position = 0;    // position of the entry at fault
  uint16_t dataOffset = 0;  // the number's or name's byte within the entry data, from 0
  uint16_t value = 0;       // the length or number refused
};

// An index entry of the root block or an inner block.
struct IndexEntryView {
  uint16_t position = 0;  // of the key length byte
  uint8_t keyLength = 0;  // the key follows the length byte
  uint16_t child = 0;
  uint16_t next = 0;  // position of the following entry
};

// A keyword entry (one part of it) of a leaf block or a continuation block.
struct KeywordEntryView {
  uint16_t position = 0;  // of the key length byte
  uint8_t keyLength = 0;  // 1 to 20; the key follows the length byte
  uint8_t kind = 0;
  uint16_t documentCount = 0;
  uint16_t continuation = 0;  // 0 in the last part
  uint16_t listLength = 0;
  uint16_t dataPosition = 0;  // first entry data byte
  uint16_t next = 0;          // position of the following entry
};

// A name in the entry data of a synonym entry (kinds 2 and 3).
struct NameView {
  uint16_t position = 0;  // of the length byte
  uint8_t length = 0;     // 1 to 20; the characters follow the length byte
  uint16_t next = 0;      // position of the following name
};

inline uint8_t BlockKind(const uint8_t* block) { return block[indexfmt::kKind]; }

// The used length of the block's data area: refused above 500.
bool DecodeUsedLength(const uint8_t* block, uint16_t& used, IndexFault& fault);

bool DecodeIndexEntry(const uint8_t* block, uint16_t used, size_t position, IndexEntryView& entry,
                      IndexFault& fault);

// Fills the fault of a keyword entry that DecodeKeywordEntry refuses; false.
bool RefuseKeywordEntry(const uint8_t* block, uint16_t used, size_t position, IndexFault& fault);

// The frame of the keyword entry at position: key length 1 to 20, and the
// key, the fixed fields and the entry data inside the used length. The entry
// data itself is not looked at. Inline: a walk over the index decodes every
// entry it passes. The entry is left as it was when the frame is refused.
// KeywordFrameFits makes the same checks and gives only the key's length and
// the position of the following entry, which is all that a walk needs of an
// entry it passes over.
inline bool KeywordFrameFits(const uint8_t* block, uint16_t used, size_t position,
                             uint8_t& keyLength, size_t& next) {
  namespace ix = indexfmt;
  if (used > ix::kDataAreaSize || position < 1 || position > used) return false;
  const size_t k = block[ix::PositionOffset(position)];
  const size_t afterKey = position + k + 1;
  // The list length is the last fixed field: its second byte must be used.
  if (afterKey + ix::kListLengthAfterKey + 1 > used || k < ix::kMinKeyLength ||
      k > ix::kMaxKeyLength) {
    return false;
  }
  const uint8_t* length = block + ix::PositionOffset(afterKey + ix::kListLengthAfterKey);
  // The next entry's position is what a walk waits for: its two bytes are
  // loaded apart and added in, which is shorter than loading them as one
  // word and turning it round.
  const size_t lowEnd = afterKey + ix::kEntryDataAfterKey + length[1];
  const size_t end = lowEnd + (size_t{length[0]} << 8);
  if (end - 1 > used) return false;
  keyLength = static_cast<uint8_t>(k);
  next = end;  // at most 501
  return true;
}

inline bool DecodeKeywordEntry(const uint8_t* block, uint16_t used, size_t position,
                               KeywordEntryView& entry, IndexFault& fault) {
  namespace ix = indexfmt;
  uint8_t k = 0;
  size_t next = 0;
  if (!KeywordFrameFits(block, used, position, k, next)) {
    return RefuseKeywordEntry(block, used, position, fault);
  }
  const uint8_t* fields = block + ix::PositionOffset(position + k + 1);
  const auto word = [fields](size_t at) {
    return static_cast<uint16_t>((fields[at] << 8) | fields[at + 1]);
  };
  entry.position = static_cast<uint16_t>(position);
  entry.keyLength = k;
  entry.kind = fields[ix::kEntryKindAfterKey];
  entry.documentCount = word(ix::kDocumentCountAfterKey);
  entry.continuation = word(ix::kContinuationAfterKey);
  entry.listLength = word(ix::kListLengthAfterKey);
  entry.dataPosition = static_cast<uint16_t>(position + k + 1 + ix::kEntryDataAfterKey);
  entry.next = static_cast<uint16_t>(next);
  return true;
}

// The part holds whole document numbers, at least one.
bool CheckDocumentList(const KeywordEntryView& entry, IndexFault& fault);

// The document number at listPosition of the part's list: a word inside the
// list, 1 to 32767.
bool DecodeDocument(const uint8_t* block, const KeywordEntryView& entry, size_t listPosition,
                    uint16_t& document, IndexFault& fault);

// Fill the fault of a list, or of a number in it, that ForEachListDocument
// refuses; false.
bool RefuseDocumentList(const KeywordEntryView& entry, IndexFault& fault);
bool RefuseDocumentNumber(const KeywordEntryView& entry, uint16_t document, size_t dataOffset,
                          IndexFault& fault);

// The part's list checked as CheckDocumentList checks it, then its numbers
// as DecodeDocument checks each: valid is the count of numbers before the
// first refused one (all of them when it returns true). The numbers are the
// big-endian words from ListWords on.
inline bool CheckListDocuments(const uint8_t* block, const KeywordEntryView& entry, size_t& valid,
                               IndexFault& fault) {
  namespace ix = indexfmt;
  valid = 0;
  const size_t listLength = entry.listLength;
  if (listLength < ix::kDocumentNumberSize || listLength % ix::kDocumentNumberSize != 0 ||
      entry.dataPosition < 1 || size_t{entry.dataPosition} + listLength > ix::kDataAreaSize + 1) {
    return RefuseDocumentList(entry, fault);
  }
  const uint8_t* list = block + ix::PositionOffset(entry.dataPosition);
  const size_t count = listLength / ix::kDocumentNumberSize;
  // First whether any number is refused at all, four numbers at a time: a
  // number is refused when its high byte (the first) has its top bit set
  // (above 32767) or when both bytes are zero.
  uint64_t refused = 0;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint64_t four = 0;
    std::memcpy(&four, list + 2 * i, 8);
    // Read either way round, the first byte of each number lies in the low
    // or the high half of its 16-bit lane; both halves are tested.
    constexpr uint64_t kLaneOne = 0x0001000100010001u;
    constexpr uint64_t kLaneTop = 0x8000800080008000u;
    const uint64_t firstBytes =
        std::endian::native == std::endian::little ? four & 0x0080008000800080u : four & kLaneTop;
    refused |= firstBytes | ((four - kLaneOne) & ~four & kLaneTop);
  }
  for (; i < count; ++i) {
    const auto document = static_cast<uint16_t>((list[2 * i] << 8) | list[2 * i + 1]);
    refused |= document < ix::kMinDocumentNumber || document > ix::kMaxDocumentNumber;
  }
  if (refused == 0) {
    valid = count;
    return true;
  }
  for (; valid < count; ++valid) {
    const auto document = static_cast<uint16_t>((list[2 * valid] << 8) | list[2 * valid + 1]);
    if (document < ix::kMinDocumentNumber || document > ix::kMaxDocumentNumber) {
      return RefuseDocumentNumber(entry, document, 2 * valid, fault);
    }
  }
  return true;
}
// A part of one to four numbers, all of which CheckListDocuments accepts, as
// four 16-bit lanes of one word: the part's numbers in order in the lowest
// lanes, its last one in the lowest, and the lanes above the part's first
// number repeating its last, so that every lane is one of the part's numbers.
// The word is read as the 8 bytes that end where the list ends: the list lies
// behind the 12-byte frame, so they never begin before the block. False for
// any other part, which is then left to CheckListDocuments (also to say what
// is wrong with it).
inline bool CheckShortListAt(const uint8_t* block, size_t dataPosition, size_t listLength,
                             uint64_t& four) {
  namespace ix = indexfmt;
  if (listLength < ix::kDocumentNumberSize || listLength > 4 * ix::kDocumentNumberSize ||
      listLength % ix::kDocumentNumberSize != 0 || dataPosition < 1 ||
      dataPosition + listLength > ix::kDataAreaSize + 1) {
    return false;
  }
  static_assert(ix::PositionOffset(1) >= 8, "the word ending at a list lies in the block");
  const uint8_t* first = block + ix::PositionOffset(dataPosition) + listLength - 8;
  uint64_t word = 0;
  std::memcpy(&word, first, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  // The part's numbers are the lowest listLength / 2 lanes.
  const uint64_t mine = ~uint64_t{0} >> (64 - 8 * listLength);
  constexpr uint64_t kLaneOne = 0x0001000100010001u;
  constexpr uint64_t kLaneTop = 0x8000800080008000u;
  // A number above 32767 has its top bit set; a zero lane is always caught
  // by the borrow test, which may also flag a lane above it (a false alarm
  // only sends the part the general way).
  if (((word | ((word - kLaneOne) & ~word)) & kLaneTop & mine) != 0) return false;
  four = (word & mine) | (((word & 0xFFFFu) * kLaneOne) & ~mine);
  return true;
}
inline bool CheckShortList(const uint8_t* block, const KeywordEntryView& entry, uint64_t& four) {
  return CheckShortListAt(block, entry.dataPosition, entry.listLength, four);
}
inline const uint8_t* ListWords(const uint8_t* block, const KeywordEntryView& entry) {
  return block + indexfmt::PositionOffset(entry.dataPosition);
}

// The name whose length byte is at position: it lies wholly inside the part's
// list and has 1 to 20 characters.
bool DecodeName(const uint8_t* block, const KeywordEntryView& entry, size_t position,
                NameView& name, IndexFault& fault);

// The entry data of a part as its kind defines it: document numbers for kind
// 0, names for kinds 2 and 3; the data of any other kind is not read.
bool CheckEntryData(const uint8_t* block, const KeywordEntryView& entry, IndexFault& fault);

// Whole blocks: the entries from position 1, which must fill the data area up
// to the used length exactly. On a fault, entries holds those before it.
bool DecodeIndexBlock(const uint8_t* block, std::vector<IndexEntryView>& entries,
                      IndexFault& fault);
// Keyword entries with their entry data checked.
bool DecodeKeywordBlock(const uint8_t* block, std::vector<KeywordEntryView>& entries,
                        IndexFault& fault);

// The characters of a decoded key or name, inside the block.
inline std::string_view KeyOf(const uint8_t* block, const IndexEntryView& entry) {
  return {reinterpret_cast<const char*>(block + indexfmt::PositionOffset(entry.position + 1)),
          entry.keyLength};
}
inline std::string_view KeyOf(const uint8_t* block, const KeywordEntryView& entry) {
  return {reinterpret_cast<const char*>(block + indexfmt::PositionOffset(entry.position + 1)),
          entry.keyLength};
}
std::string_view NameOf(const uint8_t* block, const NameView& name);

}  // namespace qx
