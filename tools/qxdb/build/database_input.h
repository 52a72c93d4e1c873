// What a database is built from: the documents and synonym groups the
// sources give (source_document.h), the settings of QXSYS.COM and the shape
// of the keyword index. The byte fields of SystemSettings are taken as they
// are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/database/revision_header.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_keys.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/text/profiles.h"

namespace qxdb {

struct SystemSettings {
  char drive = 'B';
  Profile profile = Profile::kReader;
  std::optional<CharClassTable> charClassTable;  // replaces the profile's table
  std::string startText;                         // terminal texts: raw bytes, at most 15
  std::string screenClearText;
  std::string handOverText;
  uint8_t lineEndStyle = 0;                // 3: CR alone in save files; otherwise CR LF
  std::string handOverProgram = "QXEDIT";  // at most 8 bytes
  std::string workFileExtension = "TXT";   // at most 7
  std::string documentSeparator = "\x0C";  // at most 6: a form feed
  std::string separatorName = "FF";        // at most 6
  uint16_t titleSkipCount = 0;
};

struct IndexShape {
  size_t leafBytes = 500;           // data bytes used per leaf and continuation block, 50..500
  size_t indexEntries = 0;          // entries per root or inner block; 0: as many as fit
  bool innerBetweenLeaves = false;  // inner blocks behind the last leaf they cover
};

struct DatabaseInput {
  std::vector<SourceDocument> documents;  // numbered in this order
  std::vector<SynonymGroup> synonyms;
  SystemSettings system;
  IndexShape index;
  // Keys of capitals whatever the profile: lower-case letters become their
  // capitals before the character table applies (so that, with the editor
  // profile, typing a keyword in capitals finds it).
  bool capitalKeys = false;
  // What gave the keys beside a reference's own (kept in DOC.QX0's header
  // for the revision, with capitalKeys and the index shape).
  KeySources keys;
  bool titleKeys = false;
  // The fields the texts show, kept there too, so that document input
  // writes its texts as build wrote the others (TextFieldsMask; 0: not
  // recorded).
  uint16_t textFields = 0;
  // A keyword that leaves no character a user can type stops the build; when
  // false it is left out with a warning.
  bool strict = true;
};

// The member of TextFields for each bit of the header's field word, bit 0
// first, in the order --fields names them.
inline constexpr bool TextFields::*kTextFieldBits[] = {
    &TextFields::authors,   &TextFields::editors,  &TextFields::year,     &TextFields::source,
    &TextFields::publisher, &TextFields::place,    &TextFields::isbnIssn, &TextFields::doi,
    &TextFields::url,       &TextFields::language, &TextFields::type,     &TextFields::keywords,
    &TextFields::abstract};

// The header's field word for the fields a build's texts show.
inline uint16_t TextFieldsMask(const TextFields& fields) {
  uint16_t mask = kTextFieldsRecorded;
  if (fields.layout == TextLayout::kPlain) mask |= kTextFieldsPlainLayout;
  for (size_t bit = 0; bit < std::size(kTextFieldBits); ++bit) {
    if (fields.*kTextFieldBits[bit]) mask |= static_cast<uint16_t>(1u << bit);
  }
  return mask;
}

// The fields a header's word names; nothing when it records none.
inline std::optional<TextFields> TextFieldsOfMask(uint16_t mask) {
  if ((mask & kTextFieldsRecorded) == 0) return std::nullopt;
  TextFields fields;
  fields.layout = (mask & kTextFieldsPlainLayout) != 0 ? TextLayout::kPlain : TextLayout::kLabelled;
  for (size_t bit = 0; bit < std::size(kTextFieldBits); ++bit) {
    fields.*kTextFieldBits[bit] = (mask & (1u << bit)) != 0;
  }
  return fields;
}

// The fields of DOC.QX0's header that tell a revision how the keys and the
// index were made.
inline RevisionFields RevisionFieldsOf(const IndexShape& index, bool capitalKeys,
                                       const KeySources& keys, bool titleKeys,
                                       uint16_t textFields = 0) {
  RevisionFields f;
  f.keywords = keys.keywords;
  f.authors = keys.authors;
  f.title = keys.title;
  f.titleKeys = titleKeys;
  f.capitalKeys = capitalKeys;
  f.leafBytes = static_cast<uint16_t>(index.leafBytes);
  f.indexEntries = static_cast<uint16_t>(index.indexEntries);
  f.innerBetweenLeaves = index.innerBetweenLeaves;
  f.textFields = textFields;
  return f;
}

}  // namespace qxdb
