// RIS files as reference managers, journal databases and library catalogues
// export them.
//
// A record runs from TY to ER; each field is a line "XX  - value" (also "XX -
// value" with one blank, for the tags RIS defines), and a line without a tag
// continues the field before it. Read:
//   title    TI or T1; without them the first of ST, CT, BT, T2, JF (the
//            work's own short or unpublished title before the title of the
//            book, series or journal it appears in)
//   authors  AU, A1 (one per line)
//   year     the first four digits of PY, Y1 or DA (the first that has them)
//   journal  the first of JO, JF, JA, T2 (not the field the title came from)
//   abstract AB, else N2
//   keywords KW (one per line, ";" also separates)
//   language LA (for the stop words of the title keys)
//   type     TY (JOUR, BOOK, CHAP, CONF, THES, RPRT, ELEC, ... by their kind)
//   editors  A2, ED (one per line)
//   volume VL, issue IS, pages SP and EP ("45-67"), publisher PB, place CY,
//   DOI DO (without a resolver), URL UR, ISBN/ISSN SN
//   text     U1, one line of the document text each, as it stands (blanks
//            and empty lines kept), behind the lines made of the fields
//            above; qxdb export writes a document's text so
// Other tags are ignored, and a second title, year, journal or abstract tag
// does not run into the first. A record of TY GEN with nothing but ID, TI,
// U1, KW and N1 is what qxdb export writes: it brings its text and keys
// whole (Reference::wholeText).
//
// Outside records, exporters add header lines ("Provider: ...", "Database:
// ..."), record numbers ("1."), links and blank lines: they are skipped and
// counted. A line outside a record that looks like a tag is a warning.
// HTML character references are decoded in every field but U1
// (html_entities.h). A record without a title takes a stand-in
// (stand_in_title.h; the note is N1); one without anything to stand in is
// skipped with its line and the reason. A record whose ER is missing ends at
// the next TY or the end of the file, with a warning. A file without a TY
// line gives no record, and the report says what it looks like. In strict
// mode each of these stops the reading instead.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

Status ReadRisSource(const std::string& text, const std::string& file, bool strict,
                     std::vector<Reference>& references, SourceReport& report);
// The same, each reference handed to take as soon as its record ends.
Status ReadRisReferences(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report);

// Its row of the table of formats: a "TY  - " line tells a RIS file, and
// each reference becomes a document.
bool IsRisMarkLine(const std::string& line);
Status ReadRisFile(SourceText& text, const std::string& file, const SourceOptions& options,
                   const ReadDocumentSink& take, SourceReport& report);

// Strict reading, every field in the text of the plain layout (see
// reference_document.h).
Status ParseRisSource(const std::string& text, const std::string& file,
                      std::vector<SourceDocument>& documents);

}  // namespace qxdb
