// What reading the sources of a build found besides the documents: the
// lines skipped outside records, the records skipped, and the warnings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qxdb/sources/warning_log.h"

namespace qxdb {

// Lines of a file that stand outside every record and are skipped.
struct OutsideLines {
  size_t header = 0;         // "Provider: ...", "Database: ...", "Content: ..."
  size_t recordNumbers = 0;  // "1." before a record
  size_t links = 0;          // "https://..." after a record
  size_t blank = 0;
  size_t other = 0;  // any other text that does not look like a tag

  size_t Total() const { return header + recordNumbers + links + blank + other; }
};

struct FileReport {
  std::string file;
  size_t records = 0;  // read and used
  OutsideLines outside;
};

inline constexpr char kSkippedRecords[] = "records skipped";

struct SourceReport {
  std::vector<FileReport> files;
  size_t skipped = 0;
  WarningLog warnings;

  // Counts a skipped record and says why, with its file and line.
  void Skip(const std::string& file, int line, const std::string& reason) {
    ++skipped;
    warnings.Add(kSkippedRecords,
                 file + ":" + std::to_string(line) + ": record skipped: " + reason);
  }
};

}  // namespace qxdb
