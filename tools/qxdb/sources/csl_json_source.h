// CSL-JSON, as reference managers, document converters and DOI registries
// write it: an array of items, each an object; a file of one item (the
// object alone), and a registry's answer that wraps its item or its items
// ({"message": {...}}, {"message": {"items": [...]}}, {"items": [...]}) are
// read too. Read from each item:
//   title     "title", else "title-short" (a string, or an array whose
//             first text counts, as registries write titles)
//   authors   "author": objects with "family" and "given" (and the
//             particles and suffix), or "literal" for a body; editors
//             "editor" the same
//   year      "issued" (else "published-print", "published-online"): the
//             first part of "date-parts", else the first four digits of
//             "raw" or "literal" (seasons and "circa" do not change it)
//   journal   "container-title", else "container-title-short", else
//             "journalAbbreviation"
//   "volume", "issue", "page", "publisher", "publisher-place", "DOI" (without
//   a resolver's address), "URL", "ISBN" else "ISSN" (an array is joined by
//   "; "), "abstract", "language", "type"
//   keywords  "keyword": a string separated by ";" where it holds one, else
//             by ","; or an array of strings
// Numbers stand for their digits. The inline tags of rich text ("<i>",
// "<sup>", a registry's "<jats:p>") are dropped and HTML entities decoded.
//
// The file is read as a stream of parse events: an item is built while its
// events come and handed on when it closes, so that no more than one item
// is held. An element of the array that is not an object, an item nested
// deeper than 64 levels and an item without a title are skipped with their
// line. Where the JSON breaks (a syntax error), what came before it is kept;
// the record it breaks is skipped with the line and the parser's reason, and
// the rest of the file is not read.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its item is read.
Status ReadCslJsonSource(const std::string& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report);
Status ReadCslJsonSource(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report);

// The first line of such a file: "[" alone or followed by "{", or "[{" and
// a key.
bool IsCslJsonStartLine(const std::string& line);

}  // namespace qxdb
