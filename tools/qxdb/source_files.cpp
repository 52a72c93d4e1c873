/*
 * Loads source and synonym files: reads the bytes, decodes them to text, settles the format and
 * hands the text to the parser for it. Plain files yield documents directly, while RIS and BibTeX
 * files yield references that are converted first. Both ways end in AddDocument, which counts
 * documents without keywords and can make keywords from the title. The caller's documents grow
 * only after the whole file has parsed, so a file that fails adds none.
 */
#include "qxdb/source_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "qxdb/bibtex_source.h"
#include "qxdb/plain_source.h"
#include "qxdb/ris_source.h"
#include "qxdb/synonym_source.h"
#include "qxdb/text_lines.h"
#include "qxdb/title_keys.h"

namespace qxdb {
namespace {

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // For an empty file this sets the fail bit of s, not of in, so the file counts as read, with no
  // bytes.
  s << in.rdbuf();
  bytes = s.str();
  return !in.bad();
}

Status ReadText(const std::string& path, SourceEncoding encoding, std::string& text) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return Error(path + ": cannot be read");
  return DecodeSourceText(bytes, encoding, path, text);
}

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "data.v2/list" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

bool IsBibtexEntryStart(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 3 || t[0] != '@') return false;
  size_t i = 1;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  while (i < t.size() && t[i] == ' ') ++i;
  // i > 1 asks for at least one letter after the "@", so "@{" does not count as an entry.
  return i > 1 && i < t.size() && (t[i] == '{' || t[i] == '(');
}

// The format of a .txt file by the first line that tells.
std::optional<SourceFormat> FormatOfContent(const std::string& text) {
  for (const std::string& line : SplitLines(text)) {
    const std::string t = Trim(line);
    // The hyphen may stand at index 6 at most, which allows for uneven blanks after the tag; in
    // "TY  - JOUR" it is at 4.
    if (t.rfind("TY ", 0) == 0 && t.find('-') != std::string::npos && t.find('-') <= 6) {
      return SourceFormat::kRis;
    }
    if (IsBibtexEntryStart(t)) return SourceFormat::kBibtex;
    // Tests the line untrimmed, as ParsePlainSource does, so an indented tag does not pass for a
    // title here either.
    if (line.rfind("TITEL:", 0) == 0) return SourceFormat::kPlain;
  }
  return std::nullopt;
}

// withoutKeywords counts the document even if its title then supplies keywords, so the documents
// left with none are withoutKeywords minus titleKeyed.
void AddDocument(SourceDocument d, TitleLanguage language, const SourceOptions& options,
                 std::vector<SourceDocument>& documents, LoadTotals& totals) {
  if (d.keywords.empty()) {
    ++totals.withoutKeywords;
    if (options.titleKeys) {
      // A line of 0 means that the title's own place is not known; the start of the document
      // stands in for it.
      const Origin where = d.titleOrigin.line > 0 ? d.titleOrigin : d.origin;
      d.keywords = TitleKeywords(d.title, where, language);
      if (!d.keywords.empty()) ++totals.titleKeyed;
    }
  }
  documents.push_back(std::move(d));
}

}  // namespace

// Names must be in lower case, which is why LoadSourceFile passes the extension through
// LowerExtension first.
std::optional<SourceFormat> SourceFormatByName(const std::string& name) {
  if (name == "qxt") return SourceFormat::kPlain;
  if (name == "ris") return SourceFormat::kRis;
  if (name == "bib") return SourceFormat::kBibtex;
  return std::nullopt;
}

Status LoadSourceFile(const std::string& path, const SourceOptions& options,
                      std::vector<SourceDocument>& documents, SourceReport& report,
                      LoadTotals& totals) {
  // A format given in the options wins over the extension, and the content is consulted last, for
  // .txt files alone. An unknown extension is refused before the file is opened.
  std::optional<SourceFormat> format = options.format;
  const std::string ext = LowerExtension(path);
  if (!format) format = SourceFormatByName(ext);
  if (!format && ext != "txt") {
    return Error(path + ": unknown source format (expected .qxt, .ris, .bib or .txt, or give " +
                 "--format ris|bib|qxt)");
  }
  std::string text;
  if (Status st = ReadText(path, options.encoding, text); !st.ok) return st;
  if (!format) format = FormatOfContent(text);
  if (!format) {
    return Error(path + ": neither RIS (TY line), BibTeX (@type{) nor qxt (TITEL:); give " +
                 "--format ris|bib|qxt");
  }
  if (*format == SourceFormat::kPlain) {
    // Parsed into a vector of its own, because ParsePlainSource leaves the documents read before
    // an error in the vector it is given.
    std::vector<SourceDocument> plain;
    if (Status st = ParsePlainSource(text, path, plain); !st.ok) return st;
    report.files.push_back({path, plain.size(), {}});
    for (SourceDocument& d : plain) {
      // Plain sources carry no language, so title keywords are made without knowing it; references
      // below pass on the one they name.
      AddDocument(std::move(d), TitleLanguage::kUnknown, options, documents, totals);
    }
    return Ok();
  }
  std::vector<Reference> references;
  const Status st = *format == SourceFormat::kRis
                        ? ReadRisSource(text, path, options.strict, references, report)
                        : ReadBibtexSource(text, path, options.strict, references, report);
  if (!st.ok) return st;
  for (const Reference& r : references) {
    AddDocument(DocumentOfReference(r, options.fields), TitleLanguageByName(r.language), options,
                documents, totals);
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
