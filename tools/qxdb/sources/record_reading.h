// What every reader of an export shares around its records: the count of
// the file in the report, each reference handed on as soon as its record is
// read (a record without a title with its stand-in, stand_in_title.h), a
// record skipped with its line and reason, and a problem that strict reading
// turns into the error that stops the build.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

class RecordReading {
 public:
  // Adds the file to the report; its counts grow as records are read.
  // decodeFields: the fields come as the file has them, with the character
  // references ("&amp;", "&#8211;") the databases export, and Take decodes
  // them; otherwise the reader has decoded each field as it read it.
  RecordReading(const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report, bool decodeFields);

  const std::string& file() const { return file_; }
  bool strict() const { return strict_; }
  OutsideLines& outside() { return report_.files[index_].outside; }
  FileReport& counts() { return report_.files[index_]; }
  size_t records() const { return report_.files[index_].records; }

  // Hands the reference on and counts it, one without a title with its
  // stand-in; one that holds nothing to stand in for a title is skipped.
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
  const bool decodeFields_;
};

}  // namespace qxdb
