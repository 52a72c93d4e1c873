// A literature reference as RIS and BibTeX files carry it, before it becomes
// a document: UTF-8 fields, each with the line it came from.
#pragma once

#include <string>
#include <vector>

#include "qxdb/database_input.h"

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
  std::vector<SourceKeyword> keywords;
  std::string language;  // as the source names it ("eng", "German", ""...)
  Origin origin;         // the record's first line
};

}  // namespace qxdb
