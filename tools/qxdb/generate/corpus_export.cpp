/*
 * Writes a corpus to a source file and a synonym file, and for the qxt format to a tab-separated
 * table as well. Open settles the format and the numbering and must come first; documents and
 * synonym groups may then follow in any mixture, since they go to different streams. Close
 * completes the files and gives them their names. The record number runs on from document to
 * document by the size of each text, so the order of the documents decides their numbers.
 */
#include "qxdb/generate/corpus_export.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "documents/document_format.h"
#include "qxdb/build/document_file_writer.h"
#include "qxdb/text/cp437_conversion.h"

namespace qxdb {
namespace {

// Bytes of the document's text in DOC.QX0: each line in code page 437 and CR LF.
size_t TextBytes(const SourceDocument& d) {
  // Counted after conversion, because a letter such as "ä" takes two bytes in UTF-8 and one in
  // code page 437. The title "Haus" and the line "rot" give 4 + 2 + 3 + 2 = 11.
  size_t bytes = ToCp437(d.title).bytes.size() + 2;
  for (const std::string& line : d.lines) bytes += ToCp437(line).bytes.size() + 2;
  return bytes;
}

// The extension of path in lower case, and where its dot is; npos when
// the last part of the name has none.
size_t ExtensionOf(const std::string& path, std::string& extension) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return std::string::npos;
  }
  extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return dot;
}

}  // namespace

std::string ExportStem(const std::string& path) {
  std::string extension;
  const size_t dot = ExtensionOf(path, extension);
  CorpusFormat format;
  // The empty stem stands for a name that cannot be used, and Open refuses the path by it.
  if (dot == std::string::npos || dot == 0 || !CorpusFormatOfExtension(extension, format)) {
    return "";
  }
  return path.substr(0, dot);
}

// Depends on path_ and format_, which Open sets before its first call, so that Close gets the same
// list. The stem "out/c" gives "out/c.syn" and "out/c.tsv".
std::vector<std::pair<NewFile*, std::string>> CorpusExport::Files() {
  const std::string stem = ExportStem(path_);
  std::vector<std::pair<NewFile*, std::string>> files = {{&qxt_, path_}, {&syn_, stem + ".syn"}};
  if (format_ == CorpusFormat::kQxt) files.push_back({&tsv_, stem + ".tsv"});
  return files;
}

Status CorpusExport::Open(const std::string& path, const std::string& heading) {
  path_ = path;
  std::string extension;
  // The order matters: ExtensionOf fills the extension that the format lookup behind it reads.
  if (ExportStem(path).empty() || ExtensionOf(path, extension) == std::string::npos ||
      !CorpusFormatOfExtension(extension, format_)) {
    return Error(path + ": the export's name must end in " + CorpusExtensions());
  }
  nextRecord_ = qx::docfmt::kFirstDocument;
  first_ = true;
  for (auto [file, name] : Files()) {
    if (!file->CreateBeside(name).ok) return Error(path + ": cannot write the export");
  }
  if (format_ == CorpusFormat::kQxt) qxt_.out() << "# " << heading << '\n';
  syn_.out() << "# " << heading << '\n';
  WriteCorpusBegin(format_, qxt_.out());
  return Ok();
}

void CorpusExport::AddDocument(const SourceDocument& d) {
  WriteCorpusRecord(format_, d, nextRecord_, first_, qxt_.out());
  first_ = false;
  if (format_ == CorpusFormat::kQxt) {
    tsv_.out() << nextRecord_ << '\t' << d.title << '\t';
    // Joined with blanks, so that the lines "a" and "b" become "a b" in one column of the row.
    for (size_t i = 0; i < d.lines.size(); ++i) tsv_.out() << (i == 0 ? "" : " ") << d.lines[i];
    tsv_.out() << '\t';
    for (size_t k = 0; k < d.keywords.size(); ++k) {
      tsv_.out() << (k == 0 ? "" : "; ") << d.keywords[k].text;
    }
    tsv_.out() << '\n';
  }
  // Moved on only after the record and its row have used the number. A document at 10 whose text
  // takes 3 records puts the next one at 13.
  nextRecord_ += RecordsForText(TextBytes(d));
}

void CorpusExport::AddSynonymGroup(const SynonymGroup& g) {
  for (size_t i = 0; i < g.names.size(); ++i) syn_.out() << (i == 0 ? "" : " ") << g.names[i];
  syn_.out() << '\n';
}

Status CorpusExport::Close() {
  // What ends the source file has to go out while its stream is still open.
  WriteCorpusEnd(format_, qxt_.out());
  const std::vector<std::pair<NewFile*, std::string>> files = Files();
  for (auto [file, name] : files) {
    if (Status st = file->Close(); !st.ok)
      return Error(path_ + ": cannot write the export: " + st.message);
  }
  // All are complete before the first takes its name.
  for (auto [file, name] : files) {
    if (Status st = file->RenameTo(name); !st.ok)
      return Error(path_ + ": cannot write the export: " + st.message);
  }
  return Ok();
}

}  // namespace qxdb
