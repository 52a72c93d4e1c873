// Reads the source files of a build and the synonym file.
//
// The format comes from --format or the extension; a .txt file goes by its
// content (format_table.h). The bytes are decoded as source_encoding.h says,
// in the encoding that a BibTeX file's "% Encoding:" line names, else the one
// of the options.
// References become documents with the chosen text fields
// (reference_document.h) and the keys of the chosen fields
// (reference_keys.h); with titleKeys, a document without keywords takes the
// words of its title (title_keys.h) as keywords.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_keys.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/sources/source_encoding.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

struct LoadTotals {
  size_t withoutKeywords = 0;  // documents that brought no keyword
  size_t titleKeyed = 0;       // of them, keyed by the words of their title
};

// The keys a build gives the document of a reference beside those it
// brings: the field keys the sources name (family names, title words), its
// keywords only when they are named, and with titleKeys the words of its
// title when it brought no keyword and the title words are not named. A
// record that brings its text whole keeps its keys as they are. True when
// it was keyed by its title words.
bool SelectKeys(SourceDocument& d, const Reference& r, const KeySources& keys, bool titleKeys);

// Hands each document of the file to the sink as it is read: the file is
// read in pieces, once to find that it decodes (and its format), then by
// its reader (a pipe or device is read once, whole).
Status LoadSourceFile(const std::string& path, const SourceOptions& options,
                      const DocumentSink& sink, SourceReport& report, LoadTotals& totals);

Status LoadSynonymFile(const std::string& path, SourceEncoding encoding,
                       std::vector<SynonymGroup>& groups);

}  // namespace qxdb
