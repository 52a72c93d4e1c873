// What qxdb keeps of a database in DOC.QX0's DocumentHeader beside the two
// fields the search reads (indexState, revisionState): how build made the
// keys and the index, so that a later revision and document input give new
// and edited texts the keys build would have given them.
//
// The fields lie behind a marker at byte 16; the search reads no byte from 9
// on. A header without the marker (a database of an older build, or one
// indexed elsewhere) stands for build's defaults.
//
//   byte 16..23  "QXDBREV1"
//   byte 24      key sources: 1 keywords, 2 authors and editors, 4 title
//                words, 8 title words for a document without keywords
//                (--title-keys), 16 keys of capitals (--capital-keys)
//   byte 26..27  data bytes per leaf block (little-endian), 50..500
//   byte 28..29  entries per root or inner block; 0: as many as fit
//   byte 30      1: inner blocks stand behind the last leaf they cover
//   byte 32..33  the fields the document texts show (--fields, --layout;
//                little-endian): bit 15 set when recorded, bit 14 the plain
//                layout, bits 0..12 the fields in the order --fields names
//                them (authors first, abstract last); 0 when not recorded
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "documents/document_header.h"

namespace qxdb {

inline constexpr size_t kRevisionMarkerAt = 16;
inline constexpr std::string_view kRevisionMarker = "QXDBREV1";
inline constexpr size_t kKeySourcesAt = 24;
inline constexpr size_t kLeafBytesAt = 26;
inline constexpr size_t kIndexEntriesAt = 28;
inline constexpr size_t kInnerBetweenLeavesAt = 30;
inline constexpr size_t kTextFieldsAt = 32;
inline constexpr uint16_t kTextFieldsRecorded = 0x8000;
inline constexpr uint16_t kTextFieldsPlainLayout = 0x4000;

inline constexpr uint8_t kKeysOfKeywords = 1;
inline constexpr uint8_t kKeysOfNames = 2;
inline constexpr uint8_t kKeysOfTitle = 4;
inline constexpr uint8_t kTitleKeysWithoutKeywords = 8;
inline constexpr uint8_t kCapitalKeys = 16;

// The key rule and the index shape a database was built with; the defaults
// are build's.
struct RevisionFields {
  bool keywords = true;
  bool authors = true;  // and editors
  bool title = true;
  bool titleKeys = false;  // a document without keywords keyed by its title words
  bool capitalKeys = false;
  uint16_t leafBytes = 500;
  uint16_t indexEntries = 0;
  bool innerBetweenLeaves = false;
  uint16_t textFields = 0;  // as bytes 32..33 hold it; 0: not recorded
};

// Writes the marker and the fields into the header; bytes 0 to 15 stay.
void PutRevisionFields(const RevisionFields& fields, qx::DocumentHeader& header);

// The fields behind the marker; without the marker (false) the defaults. A
// leaf size outside 50..500 is taken as the default too.
bool GetRevisionFields(const qx::DocumentHeader& header, RevisionFields& fields);

}  // namespace qxdb
