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
  // A keyword that leaves no character a user can type stops the build; when
  // false it is left out with a warning.
  bool strict = true;
};

// The fields of DOC.QX0's header that tell a revision how the keys and the
// index were made.
inline RevisionFields RevisionFieldsOf(const IndexShape& index, bool capitalKeys,
                                       const KeySources& keys, bool titleKeys) {
  RevisionFields f;
  f.keywords = keys.keywords;
  f.authors = keys.authors;
  f.title = keys.title;
  f.titleKeys = titleKeys;
  f.capitalKeys = capitalKeys;
  f.leafBytes = static_cast<uint16_t>(index.leafBytes);
  f.indexEntries = static_cast<uint16_t>(index.indexEntries);
  f.innerBetweenLeaves = index.innerBetweenLeaves;
  return f;
}

}  // namespace qxdb
