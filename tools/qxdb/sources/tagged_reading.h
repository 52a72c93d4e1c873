// What the readers of tagged exports share around their records: the count
// of the file in the report, the references handed on as they are read, a
// record skipped with its line and reason, and a problem that strict reading
// turns into the error that stops the build.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/tagged_lines.h"

namespace qxdb {

class TaggedReading {
 public:
  // Adds the file to the report; its counts grow as records are read.
  TaggedReading(const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report);

  const std::string& file() const { return file_; }
  bool strict() const { return strict_; }
  OutsideLines& outside() { return report_.files[index_].outside; }
  FileReport& counts() { return report_.files[index_]; }
  size_t records() const { return report_.files[index_].records; }

  // Decodes the character references of its fields (the exports carry
  // "&amp;", "&#8211;" as the databases hold them), gives a reference
  // without a title its stand-in (stand_in_title.h), and hands it on and
  // counts it; one that holds nothing to stand in for a title is skipped.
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

// The keywords of the fields of these tags, separated by ";" (the lines of
// a wrapped field joined), each with its field's line; the ";" that ends a
// character reference ("&amp;") separates nothing.
std::vector<SourceKeyword> KeywordsOfTags(const TaggedRecord& record,
                                          std::initializer_list<std::string_view> tags,
                                          const std::string& file);

// The record a tagged reader is in: its fields as the lines give them, and
// the first line that broke it (a line that is neither field nor
// continuation; the record is skipped when it ends).
struct TaggedRecordState {
  TaggedRecord record;
  bool open = false;  // a record has begun and not ended
  bool seen = false;  // the file has had a record
  int brokenAt = 0;

  void Start(int number) {
    record = TaggedRecord{};
    record.line = number;
    open = seen = true;
    brokenAt = 0;
  }
  void AddField(const TaggedLine& line, int number) {
    if (brokenAt != 0) return;
    record.fields.push_back({line.tag, number, {}});
    if (!line.value.empty()) record.fields.back().lines.push_back({line.value, number});
  }
  void Continue(const TaggedLine& line, int number) {
    if (brokenAt == 0 && !line.value.empty()) {
      record.fields.back().lines.push_back({line.value, number});
    }
  }
  // Strict: the error "FILE:LINE: what"; otherwise the record is marked
  // broken at its first such line.
  Status Break(const TaggedReading& reading, int number, const char* what) {
    if (brokenAt != 0) return Ok();
    if (reading.strict()) return SourceError(reading.file(), number, what);
    brokenAt = number;
    return Ok();
  }
  // The reason a broken record is skipped: "line N is what".
  std::string BrokenReason(const char* what) const {
    return "line " + std::to_string(brokenAt) + " is " + what;
  }
};

}  // namespace qxdb
