// Scopus's CSV export, in its current layout and the older ones.
//
// RFC 4180 text: fields separated by commas, quoted with '"' where they hold
// commas, quotes or line ends; the first row is the header that names the
// columns (quoted or not; a byte order mark before it is dropped). The
// columns are found by their English names, in any order and any selection:
//   authors   "Author full names" ("Family, Given (id)"; the id is dropped),
//             else "Authors" ("Family I.; ..." now, "Family, I., ..." in
//             the older layout); "[No author name available]" is none
//   title     "Title"        year "Year"        journal "Source title"
//   volume    "Volume", issue "Issue", pages "Page start"-"Page end", else
//             "Art. No."
//   doi "DOI", url "Link", editors "Editors", publisher "Publisher",
//   ISSN or ISBN "ISSN", else "ISBN", language "Language of Original
//   Document", type "Document Type"
//   abstract  "Abstract" ("[No abstract available]" is none)
//   keywords  "Author Keywords", then "Index Keywords"; ";" separates
// A header in another language names no column this reader knows; when its
// columns stand in one of Scopus's standard orders (the citation export, the
// full export now or before) the first record tells which, by its year and
// its EID where they stand, and the columns are read by their place.
//
// A record may have more fields than the header: the extra ones are not
// read. Blank lines are counted as skipped lines. A record without a title
// is skipped with its line and reason; so is one that breaks the quoting (a
// quote inside an unquoted field, text behind a closing quote: the record
// ends there, and a line it ran into is read again as the next record), and
// one whose quoted field is not closed before the end of the file. HTML entities ("&lt;", "&amp;")
// in any field are decoded.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its record is read.
Status ReadScopusCsvSource(const std::string& text, const std::string& file, bool strict,
                           const ReferenceSink& take, SourceReport& report);
Status ReadScopusCsvSource(SourceText& text, const std::string& file, bool strict,
                           const ReferenceSink& take, SourceReport& report);

// The header line of the English export: "Authors" (quoted or not) and a
// comma first, a "Title" column after it.
bool IsScopusCsvHeaderLine(const std::string& line);

}  // namespace qxdb
