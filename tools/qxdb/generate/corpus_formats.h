// The source formats a generated corpus is written in, so that qxdb build
// can be measured and tested on the same references in every format it
// reads. Each document is written as a journal article of its title, its
// keywords and its text lines (joined by blanks) as the journal:
//
//   qxt          TITEL: / STICHWORTE: / the lines (corpus_export.h)
//   ris          TY JOUR, TI, T2, KW per keyword (ris_writer.h)
//   bib          @article{qxN, title, journal, keywords} (bibtex_writer.h)
//   json         a CSL-JSON array of article-journal items (csl_json_writer.h)
//   nbib         PMID- N, TI, JT, MH per keyword, a blank line after each
//   ciw          FN/VR header, PT J, TI, SO, DE "k1; k2", ER; EF at the end
//   tsv          Web of Science's tab-delimited export: PT, AU, TI, SO, DE
//   csv          Scopus CSV: Authors, Title, Source title, Author Keywords,
//                Document Type, every field quoted
//   xml          EndNote XML: <xml><records><record> with ref-type, titles
//                (title, secondary-title) and keywords
//
// The generated texts hold letters, digits, blanks and commas; the writers
// still escape what their format needs (quotes, "&", "<").
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "qxdb/sources/source_document.h"

namespace qxdb {

enum class CorpusFormat {
  kQxt,
  kRis,
  kBibtex,
  kCslJson,
  kMedline,
  kWos,
  kWosTab,
  kScopusCsv,
  kEndnoteXml
};

// By its extension (lower case, without the dot); nothing for another one.
bool CorpusFormatOfExtension(std::string_view extension, CorpusFormat& format);
// ".qxt, .ris, ... or .xml", for messages.
std::string CorpusExtensions();

// What comes before the first record, the record of document number n (its
// first record number in the database), and what ends the file.
void WriteCorpusBegin(CorpusFormat format, std::ostream& out);
void WriteCorpusRecord(CorpusFormat format, const SourceDocument& d, size_t n, bool first,
                       std::ostream& out);
void WriteCorpusEnd(CorpusFormat format, std::ostream& out);

}  // namespace qxdb
