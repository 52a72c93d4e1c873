/*
 * Loads the files of a directory once and passes them to the separate checks, which add to one
 * report and one summary. The highest document number comes from the header of ACCESS.QX0 and is
 * read first, because the document and index checks both need it.
 */
#include "qxdb/check/database_check.h"

#include <strings.h>

#include <algorithm>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "storage/byte_order.h"

namespace qxdb {

CheckReport CheckDatabase(const std::string& dir, CheckSummary& summary) {
  CheckReport report;
  const DatabaseFiles files = LoadDatabaseFiles(dir);
  for (const RefusedFile& r : files.refused) report.Add(r.name, r.why);
  CheckSystemRecord(files, report);
  if (files.driveDirectory.empty()) return report;
  const std::string drive(1, files.drive);
  // A refused file already has its line, so it is not called missing too. The comparison skips two
  // characters, the drive and slash: "C/doc.qx0" matches DOC.QX0.
  const auto missing = [&](const char* name) {
    for (const RefusedFile& r : files.refused) {
      if (r.name.size() > 2 && ::strcasecmp(r.name.c_str() + 2, name) == 0) return;
    }
    report.Add(drive + "/" + name, "missing");
  };
  if (!files.documents) missing("DOC.QX0");
  if (!files.access) missing("ACCESS.QX0");
  if (!files.term) missing("TERM.QX0");
  if (!files.index) missing("INV.QX0");
  // Stays 0 when ACCESS.QX0 is absent or too short; no number then counts as a document, and
  // CheckDocuments walks no chain.
  uint16_t highest = 0;
  if (files.access && files.access->size() >= qx::docfmt::kAccessRecordSize) {
    qx::AccessHeader h;
    std::copy_n(files.access->begin(), h.bytes.size(), h.bytes.begin());
    highest = qx::GetHighestDocument(h);
  }
  // The view keeps a pointer to this empty vector, so it must live as long as doc.
  const std::vector<uint8_t> none;
  const TextFileView doc{files.documents ? &*files.documents : &none};
  if (files.documents) CheckDocuments(*files.documents, highest, report, summary);
  if (files.access)
    CheckAccess(*files.access, doc, files.term ? *files.term : none, report, summary);
  if (files.term && files.term->size() % qx::docfmt::kTextRecordSize != 0) {
    report.Add("TERM.QX0",
               "size " + std::to_string(files.term->size()) + " is not a multiple of 256");
  }
  if (files.index) {
    CheckIndex(*files.index, doc, highest, report, summary);
    CheckIndexSize(files.indexSize, report);
  }
  if (files.history) CheckHistory(*files.history, report);
  if (files.access) CheckHandOverSlot(files, report);
  return report;
}

}  // namespace qxdb
