/*
 * Turns the bytes of an index block into small views of positions and lengths, and copies no keys
 * or names. The checks build on one another: the used length bounds an entry, the entry bounds its
 * list, and the list bounds each number or name. Entry decoders therefore need a used length
 * first, and list decoders need an entry view. The Refuse functions for keyword entries and lists
 * are the slow side of inline checks in the header, and run once those have failed. The
 * whole-block decoders at the end chain these steps from position 1 on.
 */
#include "search/index_block.h"

#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

namespace ix = indexfmt;

// Returns false in every case, so that a check can fill the fault and leave in one statement. All
// five fields are written, so nothing of an earlier fault stays behind.
bool Refuse(IndexFault& fault, IndexFaultKind kind, uint16_t used, size_t position,
            size_t value = 0, size_t dataOffset = 0) {
  fault.kind = kind;
  fault.used = used;
  fault.position = static_cast<uint16_t>(position);
  fault.value = static_cast<uint16_t>(value);
  fault.dataOffset = static_cast<uint16_t>(dataOffset);
  return false;
}

// Callers have checked that position lies in 1..used.
uint8_t ByteAt(const uint8_t* block, size_t position) {
  return block[ix::PositionOffset(position)];
}

// The big-endian word at position; false unless both bytes lie in 1..used.
bool WordAt(const uint8_t* block, uint16_t used, size_t position, uint16_t& value) {
  // The test for position 0 comes first because position - 1 would wrap round to a huge offset.
  return position >= 1 && GetBE16Checked(block + ix::kDataArea, used, position - 1, value);
}

size_t ListEnd(const KeywordEntryView& entry) {  // the position behind the last data byte
  return size_t{entry.dataPosition} + entry.listLength;
}

// A view that did not come from this decoder may claim a list beyond the data area.
bool ListInsideDataArea(const KeywordEntryView& entry) {
  // A list may fill the data area to position 500, and its end is then 501.
  return entry.dataPosition >= 1 && ListEnd(entry) <= ix::kDataAreaSize + 1;
}

// The view points into the block itself, so it holds only as long as the block's bytes stay in
// place.
std::string_view Characters(const uint8_t* block, size_t lengthPosition, size_t length) {
  return {reinterpret_cast<const char*>(block + ix::PositionOffset(lengthPosition + 1)), length};
}

}  // namespace

// On refusal used becomes 0, an empty data area, while the fault keeps the length that was read.
bool DecodeUsedLength(const uint8_t* block, uint16_t& used, IndexFault& fault) {
  used = GetLE16(block + ix::kUsedLength);
  if (used <= ix::kDataAreaSize) return true;
  const uint16_t refused = used;
  used = 0;
  return Refuse(fault, IndexFaultKind::kUsedLength, refused, 0, refused);
}

bool DecodeIndexEntry(const uint8_t* block, uint16_t used, size_t position, IndexEntryView& entry,
                      IndexFault& fault) {
  if (used > ix::kDataAreaSize) return Refuse(fault, IndexFaultKind::kUsedLength, used, 0, used);
  if (position < 1 || position > used) {
    return Refuse(fault, IndexFaultKind::kIndexEntryPastUsed, used, position);
  }
  const size_t k = ByteAt(block, position);
  uint16_t child = 0;
  // The child word lies behind the key, so its fit proves that the key fits too. With position 1
  // and k = 3 the child is at 5 and 6 and the next entry at 7.
  if (!WordAt(block, used, position + ix::IndexChildOffset(k), child)) {
    return Refuse(fault, IndexFaultKind::kIndexEntryPastUsed, used, position);
  }
  entry.position = static_cast<uint16_t>(position);
  entry.keyLength = static_cast<uint8_t>(k);
  entry.child = child;
  entry.next = static_cast<uint16_t>(position + k + ix::kIndexEntryOverhead);
  return true;
}

// Repeats the frame's checks one by one to find the one that failed. It must be called only for a
// refused entry, since it never returns true.
bool RefuseKeywordEntry(const uint8_t* block, uint16_t used, size_t position, IndexFault& fault) {
  if (used > ix::kDataAreaSize) return Refuse(fault, IndexFaultKind::kUsedLength, used, 0, used);
  if (position < 1 || position > used) {
    return Refuse(fault, IndexFaultKind::kEntryPastUsed, used, position);
  }
  const size_t k = ByteAt(block, position);
  const size_t afterKey = position + k + 1;
  uint16_t listLength = 0;
  if (!WordAt(block, used, afterKey + ix::kListLengthAfterKey, listLength)) {
    return Refuse(fault, IndexFaultKind::kEntryPastUsed, used, position);
  }
  if (k < ix::kMinKeyLength || k > ix::kMaxKeyLength) {
    return Refuse(fault, IndexFaultKind::kKeyLength, used, position, k);
  }
  // Reached by elimination: all other checks passed, so the list is too long. With used 10,
  // position 1 and k = 2, the list length sits at 9 and 10, and even one data byte would need
  // position 11.
  return Refuse(fault, IndexFaultKind::kListPastUsed, used, position, listLength);
}

bool CheckDocumentList(const KeywordEntryView& entry, IndexFault& fault) {
  // The lower bound is needed as well, because a length of 0 is also a multiple of two.
  if (entry.listLength >= ix::kDocumentNumberSize &&
      entry.listLength % ix::kDocumentNumberSize == 0) {
    return true;
  }
  // The used length is not known here; the entry lies inside it.
  return Refuse(fault, IndexFaultKind::kListLength, 0, entry.position, entry.listLength);
}

bool DecodeDocument(const uint8_t* block, const KeywordEntryView& entry, size_t listPosition,
                    uint16_t& document, IndexFault& fault) {
  // Worked out before the checks, so a position in front of the list must give 0 instead of
  // wrapping.
  const size_t offset = listPosition >= entry.dataPosition ? listPosition - entry.dataPosition : 0;
  // Both bytes must lie in the list: with data from 20 and length 4 the end is 24, so 22 passes
  // and 23 does not. An odd start such as 21 passes too, so callers step by two from dataPosition.
  if (!ListInsideDataArea(entry) || listPosition < entry.dataPosition ||
      listPosition + 1 >= ListEnd(entry) ||
      !WordAt(block, static_cast<uint16_t>(ListEnd(entry) - 1), listPosition, document)) {
    return Refuse(fault, IndexFaultKind::kListLength, 0, entry.position, entry.listLength);
  }
  if (document < ix::kMinDocumentNumber || document > ix::kMaxDocumentNumber) {
    return Refuse(fault, IndexFaultKind::kDocumentNumber, 0, entry.position, document, offset);
  }
  return true;
}

bool RefuseDocumentList(const KeywordEntryView& entry, IndexFault& fault) {
  // CheckDocumentList's refusal, or the list lies outside the data area.
  if (!CheckDocumentList(entry, fault)) return false;
  return Refuse(fault, IndexFaultKind::kListLength, 0, entry.position, entry.listLength);
}

bool RefuseDocumentNumber(const KeywordEntryView& entry, uint16_t document, size_t dataOffset,
                          IndexFault& fault) {
  return Refuse(fault, IndexFaultKind::kDocumentNumber, 0, entry.position, document, dataOffset);
}

bool DecodeName(const uint8_t* block, const KeywordEntryView& entry, size_t position,
                NameView& name, IndexFault& fault) {
  const size_t offset = position >= entry.dataPosition ? position - entry.dataPosition : 0;
  if (!ListInsideDataArea(entry) || position < entry.dataPosition || position >= ListEnd(entry)) {
    return Refuse(fault, IndexFaultKind::kNamePastList, 0, entry.position, 0, offset);
  }
  const size_t n = ByteAt(block, position);
  if (n < ix::kMinKeyLength || n > ix::kMaxKeyLength) {
    return Refuse(fault, IndexFaultKind::kNameLength, 0, entry.position, n, offset);
  }
  // The last character is at position + n. In a list from 20 with length 6 a name of 5 ends at 25
  // and fits, while one of 6 would need 26.
  if (position + n >= ListEnd(entry)) {
    return Refuse(fault, IndexFaultKind::kNamePastList, 0, entry.position, n, offset);
  }
  name.position = static_cast<uint16_t>(position);
  name.length = static_cast<uint8_t>(n);
  name.next = static_cast<uint16_t>(position + 1 + n);
  return true;
}

// An empty list is refused for documents but passes for synonyms, whose loop then does not run.
bool CheckEntryData(const uint8_t* block, const KeywordEntryView& entry, IndexFault& fault) {
  if (entry.kind == ix::kEntryDocuments) {
    if (!CheckDocumentList(entry, fault)) return false;
    for (size_t p = entry.dataPosition; p < ListEnd(entry); p += ix::kDocumentNumberSize) {
      uint16_t document = 0;
      if (!DecodeDocument(block, entry, p, document, fault)) return false;
    }
    return true;
  }
  if (entry.kind == ix::kEntryMainSynonym || entry.kind == ix::kEntrySynonym) {
    NameView name;
    // A decoded name's next is at most the list's end, so the walk ends exactly there or is
    // refused.
    for (size_t p = entry.dataPosition; p < ListEnd(entry); p = name.next) {
      if (!DecodeName(block, entry, p, name, fault)) return false;
    }
  }
  return true;
}

bool DecodeIndexBlock(const uint8_t* block, std::vector<IndexEntryView>& entries,
                      IndexFault& fault) {
  entries.clear();
  uint16_t used = 0;
  if (!DecodeUsedLength(block, used, fault)) return false;
  // A used length of 0 gives no entries and succeeds. Each entry takes at least three bytes, so
  // the walk always moves on.
  for (size_t p = 1; p <= used;) {
    IndexEntryView entry;
    if (!DecodeIndexEntry(block, used, p, entry, fault)) return false;
    entries.push_back(entry);
    p = entry.next;
  }
  return true;
}

bool DecodeKeywordBlock(const uint8_t* block, std::vector<KeywordEntryView>& entries,
                        IndexFault& fault) {
  entries.clear();
  uint16_t used = 0;
  if (!DecodeUsedLength(block, used, fault)) return false;
  for (size_t p = 1; p <= used;) {
    KeywordEntryView entry;
    if (!DecodeKeywordEntry(block, used, p, entry, fault)) return false;
    if (!CheckEntryData(block, entry, fault)) {
      // The list checks do not know the used length and leave 0 in the fault, so it is filled in
      // here.
      fault.used = used;
      return false;
    }
    entries.push_back(entry);
    p = entry.next;
  }
  return true;
}

std::string_view NameOf(const uint8_t* block, const NameView& name) {
  return Characters(block, name.position, name.length);
}

}  // namespace qx
