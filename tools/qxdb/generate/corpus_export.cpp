#include "qxdb/generate/corpus_export.h"

#include <cctype>
#include <cstdio>

#include "documents/document_format.h"
#include "qxdb/text/cp437_conversion.h"
#include "qxdb/build/document_file_writer.h"

namespace qxdb {
namespace {

constexpr char kQxtExtension[] = ".qxt";

// Bytes of the document's text in DOC.QX0: each line in code page 437 and CR LF.
size_t TextBytes(const SourceDocument& d) {
  size_t bytes = ToCp437(d.title).bytes.size() + 2;
  for (const std::string& line : d.lines) bytes += ToCp437(line).bytes.size() + 2;
  return bytes;
}

}  // namespace

std::string ExportStem(const std::string& qxtPath) {
  const size_t n = sizeof(kQxtExtension) - 1;
  if (qxtPath.size() <= n) return "";
  for (size_t i = 0; i < n; ++i) {
    const char c = qxtPath[qxtPath.size() - n + i];
    if (std::tolower(static_cast<unsigned char>(c)) != kQxtExtension[i]) return "";
  }
  return qxtPath.substr(0, qxtPath.size() - n);
}

Status CorpusExport::Open(const std::string& qxtPath, const std::string& heading) {
  path_ = qxtPath;
  const std::string stem = ExportStem(qxtPath);
  if (stem.empty()) return Error(qxtPath + ": the export's name must end in .qxt");
  nextRecord_ = qx::docfmt::kFirstDocument;
  qxt_.open(qxtPath, std::ios::binary | std::ios::trunc);
  syn_.open(stem + ".syn", std::ios::binary | std::ios::trunc);
  tsv_.open(stem + ".tsv", std::ios::binary | std::ios::trunc);
  if (!qxt_ || !syn_ || !tsv_) return Fail();
  qxt_ << "# " << heading << '\n';
  syn_ << "# " << heading << '\n';
  return Ok();
}

void CorpusExport::AddDocument(const SourceDocument& d) {
  qxt_ << "TITEL: " << d.title << '\n';
  tsv_ << nextRecord_ << '\t' << d.title << '\t';
  if (!d.keywords.empty()) {
    qxt_ << "STICHWORTE: ";
    for (size_t k = 0; k < d.keywords.size(); ++k) {
      qxt_ << (k == 0 ? "" : "; ") << d.keywords[k].text;
    }
    qxt_ << '\n';
  }
  for (size_t i = 0; i < d.lines.size(); ++i) {
    qxt_ << d.lines[i] << '\n';
    tsv_ << (i == 0 ? "" : " ") << d.lines[i];
  }
  tsv_ << '\t';
  for (size_t k = 0; k < d.keywords.size(); ++k) {
    tsv_ << (k == 0 ? "" : "; ") << d.keywords[k].text;
  }
  tsv_ << '\n';
  nextRecord_ += RecordsForText(TextBytes(d));
}

void CorpusExport::AddSynonymGroup(const SynonymGroup& g) {
  for (size_t i = 0; i < g.names.size(); ++i) syn_ << (i == 0 ? "" : " ") << g.names[i];
  syn_ << '\n';
}

Status CorpusExport::Close() {
  qxt_.close();
  syn_.close();
  tsv_.close();
  if (!qxt_ || !syn_ || !tsv_) return Fail();
  return Ok();
}

Status CorpusExport::Fail() {
  qxt_.close();
  syn_.close();
  tsv_.close();
  const std::string stem = ExportStem(path_);
  for (const std::string& name : {path_, stem + ".syn", stem + ".tsv"}) std::remove(name.c_str());
  return Error(path_ + ": cannot write the export");
}

}  // namespace qxdb
