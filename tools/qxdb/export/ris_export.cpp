/*
 * Streams one RIS record for each readable document of a database, while counts and warnings
 * gather in the summary. The header checks and the keys come before the first record, so a failure
 * there leaves the stream untouched. A document that cannot be read costs a warning and not the
 * export. The file variant runs the same walk into a temporary file and renames it on success, so
 * a failed run leaves whatever stood at the path as it was.
 */
#include "qxdb/export/ris_export.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "documents/access_register.h"
#include "documents/document_header.h"
#include "qxdb/database/current_documents.h"
#include "qxdb/database/document_keys.h"
#include "qxdb/export/ris_writer.h"
#include "search/index_check.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

// The keys, unless the program would not search this index: a DOC.QX0 that
// asks for the index to be rebuilt first, or no INV.QX0 at all.
Status ReadKeys(CurrentDocuments& documents, DocumentKeys& keys, ExportSummary& summary) {
  // Both early returns succeed with keys left empty: the records then come out without KW lines,
  // and a warning tells why.
  if (qx::GetIndexState(documents.documentHeader()) == 0) {
    summary.warnings.push_back(
        "DOC.QX0 says the index must be rebuilt first (indexState 0): no keywords written");
    return Ok();
  }
  const std::string name = documents.DataFile(qx::kIndexFileName);
  if (!qx::FileExists(documents.storage(), name)) {
    summary.warnings.push_back(name + " missing: no keywords written");
    return Ok();
  }
  Status st = ReadDocumentKeys(documents.storage(), name, keys);
  if (!st.ok) st.message += ": " + documents.TakeReport();
  return st;
}

void WarnOfHeaders(CurrentDocuments& documents, ExportSummary& summary) {
  const uint8_t revision = qx::GetRevisionState(documents.documentHeader());
  // Two values count as a normal end. Any other gives a warning, and the export goes on.
  if (revision != df::kRevisionEndedNormally && revision != df::kRevisionEndedNormallyToo) {
    summary.warnings.push_back("DOC.QX0: the last revision ended abnormally (revisionState " +
                               std::to_string(revision) + "); qxsuche will not start on it");
  }
}

void WarnOfHandOvers(const qx::AccessHeader& header, ExportSummary& summary) {
  for (size_t slot = 0; slot < df::kHandOverSlotCount; ++slot) {
    const uint16_t document = qx::GetHandOverSlot(header, slot).document;
    // A slot with document 0 names no document.
    if (document == 0) continue;
    summary.warnings.push_back("document " + std::to_string(document) + " is handed over (slot " +
                               std::to_string(slot) +
                               ") and its edited text has not come back: the text written "
                               "is the one before");
  }
}

// A first line of blanks and tabs counts as no title, and so does a text without lines.
bool HasTitle(const std::string& text) {
  const std::vector<std::string> lines = LinesOfText(text);
  return !lines.empty() && lines[0].find_first_not_of(" \t") != std::string::npos;
}

}  // namespace

Status ExportRis(const std::string& dir, std::ostream& out, ExportSummary& summary) {
  CurrentDocuments documents;
  if (Status st = documents.Open(dir); !st.ok) return st;
  WarnOfHeaders(documents, summary);
  WarnOfHandOvers(documents.accessHeader(), summary);
  DocumentKeys keys;
  if (Status st = ReadKeys(documents, keys, summary); !st.ok) return st;
  // Serves the documents that have no entry in keys: they still get a record, only without KW
  // lines.
  static const std::vector<std::string> kNoKeys;
  CurrentDocument d;
  std::string skipped;
  while (documents.Next(d, skipped)) {
    // A reason in skipped means that d is not to be written. It is tested before d is used, and
    // the walk goes on with the next document.
    if (!skipped.empty()) {
      ++summary.skipped;
      summary.warnings.push_back(skipped + "; skipped");
      continue;
    }
    const auto k = keys.find(d.number);
    out << RisRecordOf(d, k == keys.end() ? kNoKeys : k->second);
    ++summary.documents;
    if (IsDeleted(d)) ++summary.deleted;
    if (d.replacementRecord != 0) ++summary.replaced;
    if (!HasTitle(d.text)) {
      summary.warnings.push_back("document " + std::to_string(d.number) +
                                 ": its first line is empty, and qxdb build skips a record "
                                 "without a title");
    }
  }
  if (documents.numbersPastDocFile() != 0) {
    summary.warnings.push_back("ACCESS.QX0: " + std::to_string(documents.numbersPastDocFile()) +
                               " document numbers up to highestDocument lie behind the end of "
                               "DOC.QX0 and have no text");
  }
  // A stream keeps its error state, so this one test also notices a write that failed many records
  // earlier.
  if (!out) return Error("the RIS could not be written");
  return Ok();
}

Status ExportRisFile(const std::string& dir, const std::string& path, ExportSummary& summary) {
  // mkstemp replaces the six X in place. The file lies in the directory of path, so the rename at
  // the end stays within one file system.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Error(path + ": cannot be written");
  // mkstemp makes the file for its owner alone; the export gets the mode a
  // new file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  Status st;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    st = out ? ExportRis(dir, out, summary) : Error(path + ": cannot be written");
    // Closing writes out what is still buffered. A disk that fills up only now shows in the test
    // below, which keeps an earlier error of the export.
    out.close();
    if (st.ok && !out) st = Error(path + ": cannot be written");
  }
  if (st.ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    st = Error(path + ": cannot be written");
  }
  if (!st.ok) std::remove(temp.c_str());
  return st;
}

}  // namespace qxdb
