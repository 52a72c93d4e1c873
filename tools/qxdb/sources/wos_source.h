// Web of Science's tagged export (.ciw, .isi, or a .txt "Plain text file"),
// as it is written now and in the older ISI export format.
//
// A file starts with "FN ..." and "VR 1.0" and ends with "EF"; a record
// runs from PT (or its first field) to ER. Each field is a line "TAG value"
// with a two-character tag; a line indented by blanks (three, as the export
// writes them) continues the field. Read:
//   title     TI
//   authors   AF ("Family, Given") where the record has them, else AU
//             ("Family, GI"); one per line; CA (a group) after them
//   editors   BE, one per line
//   year      the first four digits of PY, else of EA (early access)
//   journal   SO (journal, book or proceedings), else SE (the series)
//   volume VL, issue IS, pages BP-EP (BP alone, or AR, the article number)
//   publisher PU, place PI (its city), ISSN or ISBN: SN, else EI, else BN
//   doi       DI, else D2 (the book's)
//   abstract  AB
//   keywords  DE (the authors'), ID (Keywords Plus); ";" separates
//   language  LA
//   type      by DT (chapter, proceedings paper, book), else by PT (J a
//             journal article, B or S a book, C a conference paper)
// Other tags (UT, CR, C1, NR, TC ...) are not taken.
//
// A line inside a record that is neither a field nor a continuation breaks
// the record: it is skipped, with its first line and the line at fault, and
// so is a record without a title. A record whose ER is missing ends at the
// next PT, at EF or at the end of the file, with a warning. FN, VR and EF
// (as header lines), blank lines and text outside records are counted as
// skipped lines. In
// strict mode each of these problems stops the reading instead.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its record ends.
Status ReadWosSource(const std::string& text, const std::string& file, bool strict,
                     const ReferenceSink& take, SourceReport& report);
Status ReadWosSource(SourceText& text, const std::string& file, bool strict,
                     const ReferenceSink& take, SourceReport& report);

// A line that only such a file has: its header "FN ..." or "VR ...", or a
// record's first line "PT J" (a single letter).
bool IsWosMarkLine(const std::string& line);

}  // namespace qxdb
