// Reads the source files of a build and the synonym file.
//
// The format comes from --format or the extension: .qxt plain text, .ris RIS,
// .bib BibTeX, .nbib and .medline MEDLINE, .ciw and .isi Web of Science
// tagged, .json CSL-JSON, .xml EndNote XML, .csv Scopus CSV; a .txt or .tsv
// file by its content (a TY tag line makes it RIS, an "@type{" entry BibTeX,
// a "TITEL:" line plain text, a "PMID- " line MEDLINE, an "FN " or "PT J"
// line Web of Science tagged, a "[" line CSL-JSON, a "<records>" line
// EndNote XML, an "Authors,...,Title," header Scopus CSV, a "PT<tab>AU..."
// header Web of Science's tab-delimited export). The bytes are decoded
// as source_encoding.h says. References become documents with the chosen
// text fields (reference_document.h) and the keys of the chosen fields
// (reference_keys.h); with titleKeys, a document without keywords takes the
// words of its title (title_keys.h) as keywords.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qxdb/build/database_input.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_keys.h"
#include "qxdb/sources/source_encoding.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/status.h"

namespace qxdb {

enum class SourceFormat {
  kPlain,
  kRis,
  kBibtex,
  kMedline,
  kWos,
  kCslJson,
  kEndnoteXml,
  kScopusCsv,
  kWosTab
};

// "qxt", "ris", "bib", "medline", "wos", "csl-json", "endnote-xml",
// "scopus-csv" or "wos-tab"; nothing for any other name.
std::optional<SourceFormat> SourceFormatByName(const std::string& name);

struct SourceOptions {
  SourceEncoding encoding = SourceEncoding::kUtf8;
  std::optional<SourceFormat> format;  // otherwise by the file's extension or content
  bool strict = false;                 // stop at the first problem
  TextFields fields;
  KeySources keys;
  bool titleKeys = false;  // documents without keywords are keyed by their title words
};

struct LoadTotals {
  size_t withoutKeywords = 0;  // documents that brought no keyword
  size_t titleKeyed = 0;       // of them, keyed by the words of their title
};

// Hands each document of the file to the sink as it is read (a RIS or
// BibTeX file is read whole first: a crossref may point forward; the other
// formats hand on each record as it ends).
Status LoadSourceFile(const std::string& path, const SourceOptions& options,
                      const DocumentSink& sink, SourceReport& report, LoadTotals& totals);

Status LoadSynonymFile(const std::string& path, SourceEncoding encoding,
                       std::vector<SynonymGroup>& groups);

}  // namespace qxdb
