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
//   keywords keywords, else author_keywords, split at ";" when it holds
//            one, else at ","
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
//
// Field names are what exporters write: anything up to "=" but blanks,
// braces, quotes, "#" and "," ("Usage-Count-(Last-180-days)"). The key is
// the text up to the "," (it may hold blanks); an entry may have none
// ("@article{" and a field on the next line). @set and @xdata entries are no
// works: an entry naming xdata entries ("xdata = {a, b}") takes the fields
// it lacks from them. HTML character references are decoded in every field
// (html_entities.h).
//
// A field whose value breaks off (unbalanced braces or quotes, a value that
// runs into the next "@type{" line) or runs on ("," missing before text
// that is no field) is skipped with its line and name: the entry goes on at
// the next line that begins a field ("name ="), ends the entry or begins the
// next one. A missing "," before the next "name =" is taken as there. An
// entry without a title takes a stand-in (stand_in_title.h; the note is
// note, annote or annotation); one with nothing to stand in, one that the
// file breaks off, and one with a value longer than the file and than
// 64 KiB (which only @string names that join each other can build) are
// skipped with their line and the reason. In strict mode each of these
// stops the reading. A file without any entry gives no record, and the
// report says what it looks like.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_encoding.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

Status ReadBibtexSource(const std::string& text, const std::string& file, bool strict,
                        std::vector<Reference>& references, SourceReport& report);
// The same, each reference handed to take as soon as its entry is read; in a
// text with crossref or xdata fields, once every entry is read.
Status ReadBibtexReferences(const std::string& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report);

// Whether a text names "crossref" or "xdata" anywhere, in any case, taken a
// piece at a time: a file that does not is read an entry at a time, one that
// does whole before its first entry is taken (an entry may lend to one
// before it).
class BibtexLendingWords {
 public:
  void Take(std::string_view piece);
  bool found() const { return found_; }

 private:
  std::string carried_;  // the end of the text so far, lower case
  bool found_ = false;
};

inline constexpr size_t kBibtexEncodingLines = 10;

// The encoding a "% Encoding: NAME" line among the first ten lines declares
// (as reference managers write it: UTF-8, windows-1252, ISO-8859-1); nothing
// without one, an error with its line for a name qxdb cannot read.
Status BibtexDeclaredEncoding(const std::string& bytes, const std::string& file,
                              std::optional<SourceEncoding>& declared);

// Its row of the table of formats: an "@type{" line tells a BibTeX file, and
// each entry becomes a document. The text is held from the entry at hand on,
// as far as the entry reaches, not whole; options.bibtexLends says whether
// entries may wait for later ones (unknown: they are all read first).
bool IsBibtexMarkLine(const std::string& line);
Status ReadBibtexFile(SourceText& text, const std::string& file, const SourceOptions& options,
                      const ReadDocumentSink& take, SourceReport& report);

}  // namespace qxdb
