// What a database is built from: documents with their keywords, synonym
// groups, the settings of QXSYS.COM and the shape of the keyword index.
//
// Texts (titles, lines, keywords, synonym names) are UTF-8 and are converted
// to code page 437; the byte fields of SystemSettings are taken as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qxdb/build/profiles.h"
#include "qxdb/status.h"

namespace qxdb {

// Where a piece of input came from, for messages ("FILE:LINE: ...").
struct Origin {
  std::string file = "<input>";
  int line = 0;
};

struct SourceKeyword {
  std::string text;  // one keyword field; each word of it becomes a key
  Origin origin;
};

struct SourceDocument {
  std::string title;               // first line of the text
  std::vector<std::string> lines;  // the text lines after the title
  std::vector<SourceKeyword> keywords;
  // Words of other fields (family names, title words) that give keys where
  // they can: one that leaves no character a user can type is passed over
  // without a warning, as it is no keyword anyone gave.
  std::vector<SourceKeyword> fieldKeywords;
  std::vector<std::string> exactKeys;  // code page 437 keys used as they are (1-20 bytes)
  Origin origin;
  // Where the title and each line came from, for warnings about them; when
  // titleOrigin has no line or lineOrigins is not one per line, origin stands.
  Origin titleOrigin;
  std::vector<Origin> lineOrigins;
};

// Takes the documents of the sources one at a time, in order; an error stops
// the reading. The document may be taken apart.
using DocumentSink = std::function<Status(SourceDocument&)>;

// Main synonym first, then the other members.
struct SynonymGroup {
  std::vector<std::string> names;
  Origin origin;
};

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
  // A keyword that leaves no character a user can type stops the build; when
  // false it is left out with a warning.
  bool strict = true;
};

}  // namespace qxdb
