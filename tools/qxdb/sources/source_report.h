// What reading the sources of a build found besides the documents: the
// lines skipped outside records, the records skipped, and the warnings.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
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
  // Readers begin a file's report as {file, 0, {}}.
  FileReport(std::string name, size_t read = 0, OutsideLines outsideLines = {})
      : file(std::move(name)), records(read), outside(outsideLines) {}

  std::string file;
  size_t records = 0;  // read and used
  OutsideLines outside;
  size_t skipped = 0;  // records skipped
  // When the file gave no record: what it looks like instead ("no TY line;
  // is it RIS?"), for the summary's line of the file.
  std::string shape;
};

inline constexpr char kSkippedRecords[] = "records skipped";

struct SourceReport {
  std::vector<FileReport> files;
  size_t skipped = 0;
  WarningLog warnings;

  // Counts a skipped record, for the file too, and says why, with its file
  // and line.
  void Skip(const std::string& file, int line, const std::string& reason) {
    ++skipped;
    for (auto f = files.rbegin(); f != files.rend(); ++f) {
      if (f->file == file) {
        ++f->skipped;
        break;
      }
    }
    warnings.Add(kSkippedRecords,
                 file + ":" + std::to_string(line) + ": record skipped: " + reason);
  }
};

}  // namespace qxdb
