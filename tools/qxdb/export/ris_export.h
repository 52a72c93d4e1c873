// qxdb export DIR --ris: the current documents of a database as RIS (see
// ris_writer.h for the record), keys from INV.QX0, the change register's
// deletions marked. The database is only read.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

// Exit status of qxdb export when documents were skipped.
inline constexpr int kExportedWithSkips = 3;

struct ExportSummary {
  size_t documents = 0;  // records written
  size_t deleted = 0;    // of them marked deleted
  size_t replaced = 0;   // of them with a replacement text from TERM.QX0
  size_t skipped = 0;    // documents whose text could not be read
  std::vector<std::string> warnings;
};

// Writes the records to out in number order. A database that cannot be
// opened, a change register or an index the search would stop at fails the
// export before anything is written.
Status ExportRis(const std::string& dir, std::ostream& out, ExportSummary& summary);

// The same into the file at path, which appears only whole: the records go to
// a temporary file beside it that takes its name at the end.
Status ExportRisFile(const std::string& dir, const std::string& path, ExportSummary& summary);

}  // namespace qxdb
