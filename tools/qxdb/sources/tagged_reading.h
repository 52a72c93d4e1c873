// What the readers of tagged exports share: the reading of records
// (record_reading.h), the record being read and its keywords.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/record_reading.h"
#include "qxdb/sources/tagged_lines.h"

namespace qxdb {

// The fields of a tagged record are its lines as they stand: Take decodes
// their character references.
class TaggedReading : public RecordReading {
 public:
  TaggedReading(const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report)
      : RecordReading(file, strict, take, report, true) {}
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
