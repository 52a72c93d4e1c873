// BibTeX files (.bib) as reference managers and databases export them.
//
// Entries "@type{key, name = value, ...}" (or with parentheses); a value is
// {braced}, "quoted", a number or an @string name, joined by "#". @string
// defines names (jan ... dec are predefined), @comment and @preamble are
// skipped, and a crossref entry lends the entry every field it lacks (its
// title as the booktitle). Read, each through latex_text.h:
//   title    title
//   authors  author, split at " and " ("others" gives "et al.")
//   year     the first four digits of year, else of date
//   journal  the first of journal, journaltitle, booktitle
//   abstract abstract
//   keywords keywords, split at ";" when it holds one, else at ","
//   language language, else langid
//   type     the entry type (article, book, incollection, inproceedings,
//            phdthesis, techreport, online, ... by their kind)
//   editors  editor, split as author
//   volume, number or issue, pages ("45--67" gives "45-67"), publisher,
//   address or location, doi (without a resolver) and url (as they stand,
//   not LaTeX), isbn or issn
// An @misc entry with no field but title, note, keywords and annote is what
// qxdb export writes for a text without the labelled layout: it brings its
// text and keys whole (Reference::wholeText), the note's lines as they stand
// (only the escapes of the export undone) behind the title.
// An entry without a title, or one the file breaks off, is skipped with its
// line and the reason; in strict mode that stops the reading. So is one with
// a value longer than the file and than 64 KiB (which only @string names
// that join each other can build).
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

Status ReadBibtexSource(const std::string& text, const std::string& file, bool strict,
                        std::vector<Reference>& references, SourceReport& report);

// Its row of the table of formats: an "@type{" line tells a BibTeX file, and
// each entry becomes a document.
bool IsBibtexMarkLine(const std::string& line);
Status ReadBibtexFile(const std::string& text, const std::string& file,
                      const SourceOptions& options, const ReadDocumentSink& take,
                      SourceReport& report);

}  // namespace qxdb
