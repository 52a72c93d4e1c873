// Web of Science's tab-delimited export ("Tab-delimited file", UTF-8 or, in
// the older Windows form, UTF-16 with a byte order mark; the decoding of
// source_encoding.h has made it UTF-8 before it comes here).
//
// The first line names the columns by the two-letter field tags of the
// tagged export ("PT AU BA BE ... UT", separated by tabs); each further line
// is one record, its fields in the header's order, unquoted. Read:
//   title     TI
//   authors   AF ("Family, Given") where the record has them, else AU
//             ("Family, GI"); ";" separates; CA (a group) after them
//   editors   BE, ";" separates
//   year      the first four digits of PY, else of EA (early access)
//   journal   SO (journal, book or proceedings), else SE (the series)
//   volume VL, issue IS, pages BP-EP (BP alone, or AR, the article number)
//   publisher PU, place PI, ISSN or ISBN: SN, else EI, else BN
//   doi       DI, else D2; url: none in the export
//   abstract  AB
//   keywords  DE (the authors'), ID (Keywords Plus); ";" separates
//   language  LA
//   type      by DT (chapter, proceedings paper, book), else by PT (J a
//             journal article, B or S a book, C a conference paper)
// A record may have more fields than the header (the export ends lines with
// a tab); the extra ones are not read. Blank lines are counted as skipped
// lines; a line without a tab, or a record without a title, is skipped with
// its line and reason. HTML entities in any field are decoded.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its line is read.
Status ReadWosTabSource(const std::string& text, const std::string& file, bool strict,
                        const ReferenceSink& take, SourceReport& report);
Status ReadWosTabSource(SourceText& text, const std::string& file, bool strict,
                        const ReferenceSink& take, SourceReport& report);

// The header line: "PT" and a tab, then further tags.
bool IsWosTabHeaderLine(const std::string& line);

}  // namespace qxdb
