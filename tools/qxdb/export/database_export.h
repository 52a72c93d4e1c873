// qxdb export DIR --ris|--bibtex|--csl-json: the current documents of a
// database as records (export_record.h, and the writer of each format for
// its fields), keys from INV.QX0, the change register's deletions marked.
// The database is only read.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/export/export_record.h"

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
Status ExportDatabase(const std::string& dir, RecordFormat format, std::ostream& out,
                      ExportSummary& summary);

// The same into the file at path, which appears only whole: the records go to
// a temporary file beside it that takes its name at the end.
// An output inside the database, by any name or link, is refused first.
Status ExportDatabaseFile(const std::string& dir, RecordFormat format, const std::string& path,
                          ExportSummary& summary);

// Refuses a path that lands in the database directory dir or one of its
// drive directories, by any name or link: what the tool writes there would
// overwrite what it reads. what names the reading command ("the export").
Status CheckOutsideDatabase(const std::string& dir, const std::string& path,
                            const std::string& what);

// " (the system's reason)" of a message of new_file.h, or "".
std::string Reason(const Status& st);

}  // namespace qxdb
