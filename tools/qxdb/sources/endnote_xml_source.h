// EndNote's XML export: <xml><records><record>...</record>...</records></xml>,
// often all on one line. Read from each record:
//   type      <ref-type name="Journal Article"> (Book, Book Section, Edited
//             Book, Conference Paper or Proceedings, Thesis, Report, Web Page)
//   authors   <contributors><authors><author>; editors the <author>s of
//             <secondary-authors>
//   title     <titles><title>, else <short-title>
//   journal   <titles><secondary-title>, else <periodical><full-title>, else
//             <periodical><abbr-1>
//   year      the first four digits of <dates><year>
//   <pages>, <volume>, <number> (the issue), <publisher>, <pub-location>,
//   <isbn> (ISBN or ISSN), <abstract>, <language>
//   doi       <electronic-resource-num> from its "10." on
//   url       the first <url> of <urls><related-urls>, else of <web-urls>
//   keywords  each <keywords><keyword>; one may hold several, separated by
//             line ends or ";"
// A field's text is all the text inside it, whatever style runs (<style
// face="bold" ...>) split it; line ends (&#xD;) become blanks, and HTML
// entities the exporter wrote twice ("&amp;lt;") are decoded.
//
// Records do not nest, and their tags cannot stand in text: each record is
// cut from the file at "<record>" ... "</record>" and parsed alone by
// libxml2, read and freed before the next, so that one record is held at a
// time and XML broken inside a record costs that record only. Entities are
// not substituted and no DTD or network access is made. A record without a
// title, one the XML breaks in and one without its end tag are skipped with
// their line and their number in the file (a one-line file has no other
// place); a file without "<records>" before its first record is refused.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its record is read.
Status ReadEndnoteXmlSource(const std::string& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report);
Status ReadEndnoteXmlSource(SourceText& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report);

// A line with the start of the records: "<xml><records>" or "<records>".
bool IsEndnoteXmlLine(const std::string& line);

}  // namespace qxdb
