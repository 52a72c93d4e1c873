// What the readers of tagged exports share around their records: the count
// of the file in the report, the references handed on as they are read, a
// record skipped with its line and reason, and a problem that strict reading
// turns into the error that stops the build.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

class TaggedReading {
 public:
  // Adds the file to the report; its counts grow as records are read.
  TaggedReading(const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report);

  const std::string& file() const { return file_; }
  bool strict() const { return strict_; }
  OutsideLines& outside() { return report_.files[index_].outside; }
  size_t records() const { return report_.files[index_].records; }

  // Hands the reference on and counts it.
  Status Take(Reference& r);
  // Strict: the error "FILE:LINE: record what"; otherwise the record is
  // counted as skipped with its reason.
  Status Skip(int line, const std::string& what);
  // Strict: the error "FILE:LINE: error"; otherwise a warning of the kind.
  Status Problem(int line, const std::string& error, const std::string& kind,
                 const std::string& warning);

 private:
  const std::string& file_;
  const bool strict_;
  const ReferenceSink& take_;
  SourceReport& report_;
  size_t index_;  // of the file in report_.files
};

}  // namespace qxdb
