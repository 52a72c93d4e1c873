#include "qxdb/sources/source_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/csl_json_source.h"
#include "qxdb/sources/endnote_xml_source.h"
#include "qxdb/sources/medline_source.h"
#include "qxdb/sources/plain_source.h"
#include "qxdb/sources/ris_source.h"
#include "qxdb/sources/scopus_csv_source.h"
#include "qxdb/sources/synonym_source.h"
#include "qxdb/sources/wos_source.h"
#include "qxdb/sources/wos_tab_source.h"
#include "qxdb/text/text_lines.h"
#include "qxdb/text/title_keys.h"

namespace qxdb {
namespace {

// A source is read whole; DOC.QX0 holds some 8 MB of text, so a source
// far larger than any library's export is no source (a link to a device
// that never ends, a file of another kind).
constexpr size_t kMostSourceBytes = size_t{256} << 20;
constexpr char kMostSourceText[] = "256 MiB";

// The whole file, read into a string of the size it has (a pipe grows it).
Status ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(path + ": cannot be read");
  bytes.clear();
  std::error_code ec;
  const Status tooLarge =
      Error(path + ": larger than " + kMostSourceText + ", more than any source can hold");
  if (std::filesystem::is_regular_file(path, ec)) {
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMostSourceBytes) return tooLarge;
    if (!ec) bytes.reserve(static_cast<size_t>(size));
  }
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMostSourceBytes) return tooLarge;
  }
  if (in.bad()) return Error(path + ": cannot be read");
  return Ok();
}

Status ReadText(const std::string& path, SourceEncoding encoding, std::string& text) {
  std::string bytes;
  if (Status st = ReadBytes(path, bytes); !st.ok) return st;
  return DecodeSourceText(std::move(bytes), encoding, path, text);
}

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

constexpr char kFormatNames[] = "ris|bib|qxt|medline|wos|csl-json|endnote-xml|scopus-csv|wos-tab";

// The extensions other than a format's name.
std::optional<SourceFormat> SourceFormatOfExtension(const std::string& ext) {
  if (ext == "nbib") return SourceFormat::kMedline;
  if (ext == "ciw" || ext == "isi") return SourceFormat::kWos;
  if (ext == "json") return SourceFormat::kCslJson;
  if (ext == "xml") return SourceFormat::kEndnoteXml;
  if (ext == "csv") return SourceFormat::kScopusCsv;
  return SourceFormatByName(ext);
}

// The readers that hand on each reference as its record ends.
using StreamingReader = Status (*)(const std::string& text, const std::string& file, bool strict,
                                   const ReferenceSink& take, SourceReport& report);
StreamingReader StreamingReaderOf(SourceFormat format) {
  switch (format) {
    case SourceFormat::kMedline:
      return ReadMedlineSource;
    case SourceFormat::kWos:
      return ReadWosSource;
    case SourceFormat::kCslJson:
      return ReadCslJsonSource;
    case SourceFormat::kEndnoteXml:
      return ReadEndnoteXmlSource;
    case SourceFormat::kScopusCsv:
      return ReadScopusCsvSource;
    case SourceFormat::kWosTab:
      return ReadWosTabSource;
    default:
      return nullptr;
  }
}

bool IsBibtexEntryStart(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 3 || t[0] != '@') return false;
  size_t i = 1;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  return i > 1 && i < t.size() && (t[i] == '{' || t[i] == '(');
}

// The format of a .txt file by the first line that tells.
std::optional<SourceFormat> FormatOfContent(const std::string& text) {
  std::string_view view;
  for (size_t at = 0; NextLine(text, at, view);) {
    const std::string line(view);
    const std::string t = Trim(line);
    if (t.rfind("TY ", 0) == 0 && t.find('-') != std::string::npos && t.find('-') <= 6) {
      return SourceFormat::kRis;
    }
    if (IsBibtexEntryStart(t)) return SourceFormat::kBibtex;
    if (line.rfind("TITEL:", 0) == 0) return SourceFormat::kPlain;
    if (IsMedlineMarkLine(line)) return SourceFormat::kMedline;
    if (IsWosMarkLine(line)) return SourceFormat::kWos;
    if (IsCslJsonStartLine(line)) return SourceFormat::kCslJson;
    if (IsEndnoteXmlLine(line)) return SourceFormat::kEndnoteXml;
    if (IsScopusCsvHeaderLine(line)) return SourceFormat::kScopusCsv;
    if (IsWosTabHeaderLine(line)) return SourceFormat::kWosTab;
  }
  return std::nullopt;
}

// A record that brings its text whole brings its keys too.
Status AddDocument(SourceDocument& d, const Reference& r, const SourceOptions& options,
                   const DocumentSink& sink, LoadTotals& totals) {
  const TitleLanguage language = TitleLanguageByName(r.language);
  if (!r.wholeText) d.fieldKeywords = FieldKeywords(r, options.keys);
  const bool brought = !d.keywords.empty();
  if (!options.keys.keywords && !r.wholeText) d.keywords.clear();
  if (!brought) {
    ++totals.withoutKeywords;
    if (options.titleKeys && !options.keys.title) {
      const Origin where = d.titleOrigin.line > 0 ? d.titleOrigin : d.origin;
      d.keywords = TitleKeywords(d.title, where, language);
      if (!d.keywords.empty()) ++totals.titleKeyed;
    }
  }
  return sink(d);
}

}  // namespace

std::optional<SourceFormat> SourceFormatByName(const std::string& name) {
  if (name == "qxt") return SourceFormat::kPlain;
  if (name == "ris") return SourceFormat::kRis;
  if (name == "bib") return SourceFormat::kBibtex;
  if (name == "medline") return SourceFormat::kMedline;
  if (name == "wos") return SourceFormat::kWos;
  if (name == "csl-json") return SourceFormat::kCslJson;
  if (name == "endnote-xml") return SourceFormat::kEndnoteXml;
  if (name == "scopus-csv") return SourceFormat::kScopusCsv;
  if (name == "wos-tab") return SourceFormat::kWosTab;
  return std::nullopt;
}

Status LoadSourceFile(const std::string& path, const SourceOptions& options,
                      const DocumentSink& sink, SourceReport& report, LoadTotals& totals) {
  std::optional<SourceFormat> format = options.format;
  const std::string ext = LowerExtension(path);
  if (!format) format = SourceFormatOfExtension(ext);
  if (!format && ext != "txt" && ext != "tsv") {
    return Error(path + ": unknown source format (expected .qxt, .ris, .bib, .nbib, .medline, " +
                 ".ciw, .isi, .json, .xml, .csv, .txt or .tsv, or give --format " + kFormatNames +
                 ")");
  }
  std::string text;
  if (Status st = ReadText(path, options.encoding, text); !st.ok) return st;
  if (!format) format = FormatOfContent(text);
  if (!format) {
    return Error(path + ": neither RIS (TY line), BibTeX (@type{), qxt (TITEL:), MEDLINE " +
                 "(PMID- line), Web of Science (FN or PT line), CSL-JSON ([), EndNote XML " +
                 "(<records>), Scopus CSV (Authors,...,Title,) nor Web of Science " +
                 "tab-delimited (PT<tab>AU...); give --format " + kFormatNames);
  }
  if (const StreamingReader read = StreamingReaderOf(*format)) {
    const ReferenceSink take = [&](Reference& r) {
      SourceDocument d = DocumentOfReference(r, options.fields);
      return AddDocument(d, r, options, sink, totals);
    };
    return read(text, path, options.strict, take, report);
  }
  if (*format == SourceFormat::kPlain) {
    size_t documents = 0;
    const Status st = ReadPlainDocuments(text, path, [&](PlainDocument& p) {
      ++documents;
      SourceDocument d = DocumentOfPlain(p, options.fields);
      return AddDocument(d, p.reference, options, sink, totals);
    });
    if (!st.ok) return st;
    report.files.push_back({path, documents, {}});
    return Ok();
  }
  std::vector<Reference> references;
  const Status st = *format == SourceFormat::kRis
                        ? ReadRisSource(text, path, options.strict, references, report)
                        : ReadBibtexSource(text, path, options.strict, references, report);
  if (!st.ok) return st;
  for (const Reference& r : references) {
    SourceDocument d = DocumentOfReference(r, options.fields);
    if (Status added = AddDocument(d, r, options, sink, totals); !added.ok) {
      return added;
    }
  }
  return Ok();
}

Status LoadSynonymFile(const std::string& path, SourceEncoding encoding,
                       std::vector<SynonymGroup>& groups) {
  std::string text;
  if (Status st = ReadText(path, encoding, text); !st.ok) return st;
  return ParseSynonymSource(text, path, groups);
}

}  // namespace qxdb
