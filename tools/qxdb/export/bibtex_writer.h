// A record as a BibTeX entry in UTF-8, which qxdb build and reference
// managers read back:
//
//   @article{qx17,                     by "Typ:" (table in bibtex_writer.cpp);
//     title = {...},                   @misc for a text without the layout
//     author = {Family, Given and Family, Given and others},
//     editor = {...}, year = {1998},
//     journal = {...},                 booktitle for a chapter or a paper
//     volume, number, pages = {45--67}, publisher, address, isbn or issn,
//     doi, url, language,
//     keywords = {k1; k2},             the keywords as given; for a text
//                                      without the layout its keys
//     abstract = {...},
//     note = {line\nline},             the lines behind the layout's, or all
//                                      lines behind the title of a text
//                                      without the layout, one a line
//     annote = {deleted (status D)},   when the change register marks it
//   }
//
// Values are braced; what LaTeX would take as markup is escaped (\$ \& \% \#
// \_, \textbraceleft{} \textbraceright{} \textbackslash{} \textasciitilde{}
// \textasciicircum{} \textasciigrave{}, "-{}-" for a double hyphen, "'{}'"
// for two quotes), so that the value reads back as it was and its braces
// always pair.
// A name that holds " and " is braced whole. doi and url are verbatim, as
// BibTeX takes them, a brace written as %7B or %7D.
#pragma once

#include <string>

#include "qxdb/export/export_record.h"

namespace qxdb {

std::string BibtexRecord(const ExportRecord& record);

// value with LaTeX's special characters escaped as above.
std::string BibtexEscaped(const std::string& value);

}  // namespace qxdb
