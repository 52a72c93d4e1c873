#include "qxdb/generate/corpus_export.h"

#include <cctype>
#include <cstdio>

#include "documents/document_format.h"
#include "qxdb/build/document_file_writer.h"
#include "qxdb/text/cp437_conversion.h"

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
  for (auto [file, path] : {std::pair{&qxt_, qxtPath}, std::pair{&syn_, stem + ".syn"},
                            std::pair{&tsv_, stem + ".tsv"}}) {
    if (!file->CreateBeside(path).ok) return Error(qxtPath + ": cannot write the export");
  }
  qxt_.out() << "# " << heading << '\n';
  syn_.out() << "# " << heading << '\n';
  return Ok();
}

void CorpusExport::AddDocument(const SourceDocument& d) {
  qxt_.out() << "TITEL: " << d.title << '\n';
  tsv_.out() << nextRecord_ << '\t' << d.title << '\t';
  if (!d.keywords.empty()) {
    qxt_.out() << "STICHWORTE: ";
    for (size_t k = 0; k < d.keywords.size(); ++k) {
      qxt_.out() << (k == 0 ? "" : "; ") << d.keywords[k].text;
    }
    qxt_.out() << '\n';
  }
  for (size_t i = 0; i < d.lines.size(); ++i) {
    qxt_.out() << d.lines[i] << '\n';
    tsv_.out() << (i == 0 ? "" : " ") << d.lines[i];
  }
  tsv_.out() << '\t';
  for (size_t k = 0; k < d.keywords.size(); ++k) {
    tsv_.out() << (k == 0 ? "" : "; ") << d.keywords[k].text;
  }
  tsv_.out() << '\n';
  nextRecord_ += RecordsForText(TextBytes(d));
}

void CorpusExport::AddSynonymGroup(const SynonymGroup& g) {
  for (size_t i = 0; i < g.names.size(); ++i) syn_.out() << (i == 0 ? "" : " ") << g.names[i];
  syn_.out() << '\n';
}

Status CorpusExport::Close() {
  const std::string stem = ExportStem(path_);
  for (NewFile* file : {&qxt_, &syn_, &tsv_}) {
    if (Status st = file->Close(); !st.ok)
      return Error(path_ + ": cannot write the export: " + st.message);
  }
  // All three are complete before the first takes its name.
  for (auto [file, path] : {std::pair{&qxt_, path_}, std::pair{&syn_, stem + ".syn"},
                            std::pair{&tsv_, stem + ".tsv"}}) {
    if (Status st = file->RenameTo(path); !st.ok)
      return Error(path_ + ": cannot write the export: " + st.message);
  }
  return Ok();
}

}  // namespace qxdb
