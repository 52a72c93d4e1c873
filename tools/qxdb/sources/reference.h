// A literature reference as RIS and BibTeX files carry it, before it becomes
// a document: UTF-8 fields, each with the line it came from.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/source_document.h"

namespace qxdb {

struct ReferenceField {
  std::string text;
  int line = 0;
};

struct Reference {
  ReferenceField title;
  std::vector<ReferenceField> authors;
  ReferenceField year;  // the year alone: "1999"
  ReferenceField journal;
  ReferenceField abstract;
  // Lines of the document text as they stand (RIS U1, one line each, as
  // qxdb export writes them); they follow the fields chosen for the text.
  std::vector<ReferenceField> textLines;
  std::vector<SourceKeyword> keywords;
  std::string language;  // as the source names it ("eng", "German", ""...)
  Origin origin;         // the record's first line
};

}  // namespace qxdb
