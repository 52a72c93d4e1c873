/*
 * Loads a database's files once and sends the part asked for, or all of them, to the matching
 * listing function. The header of ACCESS.QX0 is read even when only documents are listed, because
 * it holds the highest document number that bounds their listing. Files that are absent do not
 * stop the dump; they are noted in the listing and in the completeness result.
 */
#include "qxdb/dump/database_dump.h"

#include <strings.h>

#include <algorithm>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "qxdb/database/database_files.h"
#include "storage/byte_order.h"

namespace qxdb {

bool DumpDatabase(const std::string& dir, DumpPart part, std::ostream& out, std::string* why,
                  bool* complete) {
  const DatabaseFiles files = LoadDatabaseFiles(dir);
  // On this return *complete is left as the caller set it, and *why is written only if a file was
  // refused.
  if (!files.system || files.driveDirectory.empty()) {
    if (why != nullptr && !files.refused.empty()) {
      *why = files.refused.front().name + ": " + files.refused.front().why;
    }
    return false;
  }
  const bool all = part == DumpPart::kAll;
  out << "QXSYS.COM: " << files.system->size() << " bytes, data drive " << files.drive << '\n';
  for (const RefusedFile& r : files.refused) out << r.name << ": " << r.why << '\n';
  // Stays 0 when ACCESS.QX0 is absent or too short for a header, and DumpDocuments then goes
  // through the whole file.
  uint16_t highest = 0;
  if (files.access && files.access->size() >= qx::docfmt::kAccessRecordSize) {
    qx::AccessHeader h;
    std::copy_n(files.access->begin(), h.bytes.size(), h.bytes.begin());
    highest = qx::GetHighestDocument(h);
  }
  // A file that is not there (or was refused, and so listed above) leaves the
  // listing incomplete; BOOL.QX0 only counts when it was asked for by name,
  // since a database that no run holds has none.
  bool whole = true;
  const auto absent = [&](const char* name, bool needed) {
    if (needed) whole = false;
    // Refused names carry two characters before the file name, which the comparison skips. A match
    // was already listed with its reason, so it is not also called missing, though it still counts
    // as incomplete.
    for (const RefusedFile& r : files.refused) {
      if (r.name.size() > 2 && ::strcasecmp(r.name.c_str() + 2, name) == 0) return;
    }
    out << name << ": missing\n";
  };
  if (all || part == DumpPart::kIndex) {
    files.index ? DumpIndex(*files.index, out) : absent("INV.QX0", true);
  }
  if (all || part == DumpPart::kDocuments) {
    files.documents ? DumpDocuments(*files.documents, highest, out) : absent("DOC.QX0", true);
  }
  if (all || part == DumpPart::kAccess) {
    files.access ? DumpAccess(*files.access, out) : absent("ACCESS.QX0", true);
  }
  if (all || part == DumpPart::kHistory) {
    files.history ? DumpHistory(*files.history, out) : absent("BOOL.QX0", !all);
  }
  if (complete != nullptr) *complete = whole;
  return true;
}

}  // namespace qxdb
