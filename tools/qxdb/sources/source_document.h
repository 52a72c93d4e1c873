// What the sources give a build: documents with their keywords and synonym
// groups, each with where it came from.
//
// Texts (titles, lines, keywords, synonym names) are UTF-8; the build converts
// them to code page 437.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qxdb/base/status.h"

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

}  // namespace qxdb
