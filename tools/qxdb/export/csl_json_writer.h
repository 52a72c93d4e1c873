// A record as a CSL-JSON object (the item format of citation processors),
// UTF-8:
//
//   {"id": "qx17", "type": ...,        by "Typ:": article-journal, book,
//                                      chapter, paper-conference, thesis,
//                                      report, webpage; document otherwise
//    "title": ..., "author": [{"family": ..., "given": ...}], "editor": [...],
//                                      a name without a comma as "literal";
//                                      a list cut short leaves out the mark
//    "issued": {"date-parts": [[1998]]}, or {"literal": ...} for a year that
//                                      is not a number,
//    "container-title", "volume", "issue", "page", "publisher",
//    "publisher-place", "ISBN" or "ISSN", "DOI", "URL", "language",
//    "keyword": "k1; k2",              the keywords as given; for a text
//                                      without the layout its keys
//    "abstract",
//    "note": "line\nline",             the lines behind the layout's, or all
//                                      lines behind the title of a text
//                                      without the layout
//    "annote": "deleted (status D)"}   when the change register marks it
//
// Strings are escaped as JSON requires: the quote, the backslash and every
// control character; the rest stays UTF-8.
#pragma once

#include <string>

#include "qxdb/export/export_record.h"

namespace qxdb {

std::string CslJsonRecord(const ExportRecord& record);

// value as a JSON string, quotes included.
std::string JsonString(const std::string& value);

}  // namespace qxdb
