/*
 * Stores the settings of a revision in the document header and reads them back. Both functions use
 * the same offsets and flag bits, so a change to one needs the same change in the other.
 */
#include "qxdb/database/revision_header.h"

#include <algorithm>

#include "storage/byte_order.h"

namespace qxdb {
namespace {

constexpr uint16_t kLeastLeafBytes = 50;
constexpr uint16_t kMostLeafBytes = 500;

}  // namespace

void PutRevisionFields(const RevisionFields& f, qx::DocumentHeader& header) {
  uint8_t* b = header.bytes.data();
  std::copy(kRevisionMarker.begin(), kRevisionMarker.end(), b + kRevisionMarkerAt);
  b[kKeySourcesAt] = static_cast<uint8_t>(
      (f.keywords ? kKeysOfKeywords : 0) | (f.authors ? kKeysOfNames : 0) |
      (f.title ? kKeysOfTitle : 0) | (f.titleKeys ? kTitleKeysWithoutKeywords : 0) |
      (f.capitalKeys ? kCapitalKeys : 0));
  qx::PutLE16(b + kLeafBytesAt, f.leafBytes);
  qx::PutLE16(b + kIndexEntriesAt, f.indexEntries);
  b[kInnerBetweenLeavesAt] = f.innerBetweenLeaves ? 1 : 0;
  qx::PutLE16(b + kTextFieldsAt, f.textFields);
}

// Without the marker the result is false and f holds its defaults, not what the caller passed in.
bool GetRevisionFields(const qx::DocumentHeader& header, RevisionFields& f) {
  f = RevisionFields{};
  const uint8_t* b = header.bytes.data();
  if (!std::equal(kRevisionMarker.begin(), kRevisionMarker.end(), b + kRevisionMarkerAt)) {
    return false;
  }
  const uint8_t keys = b[kKeySourcesAt];
  f.keywords = (keys & kKeysOfKeywords) != 0;
  f.authors = (keys & kKeysOfNames) != 0;
  f.title = (keys & kKeysOfTitle) != 0;
  f.titleKeys = (keys & kTitleKeysWithoutKeywords) != 0;
  f.capitalKeys = (keys & kCapitalKeys) != 0;
  const uint16_t leaf = qx::GetLE16(b + kLeafBytesAt);
  // A size outside 50 to 500 keeps the default: 500 is taken, 501 is not.
  if (leaf >= kLeastLeafBytes && leaf <= kMostLeafBytes) f.leafBytes = leaf;
  f.indexEntries = qx::GetLE16(b + kIndexEntriesAt);
  f.innerBetweenLeaves = b[kInnerBetweenLeavesAt] == 1;
  const uint16_t shown = qx::GetLE16(b + kTextFieldsAt);
  // The field counts only with its kTextFieldsRecorded bit set, and that bit stays in
  // f.textFields, so writing the value back keeps it readable.
  if ((shown & kTextFieldsRecorded) != 0) f.textFields = shown;
  return true;
}

}  // namespace qxdb
