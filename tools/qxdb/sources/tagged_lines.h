// The line scanner shared by the tagged exports of the journal databases:
// every line is a field "TAG value" in the format's shape, a continuation of
// the field before it (indented by blanks), a blank line or something else.
//
//   MEDLINE  "PMID- 12345", "TI  - A title": a tag of two to four capitals
//            or digits, padded with blanks to four columns, "-", a blank
//            and the value; continuations indented (by six blanks)
//   WoS      "PT J", "AU Smith, J", "ER": a tag of a capital and a capital
//            or digit, a blank and the value, or the tag alone;
//            continuations indented (by three blanks)
//
// A record gathers its fields in order, each with the lines it was written
// on, so that a reader can take a field whole (a title wrapped over lines)
// or line by line (one author per line).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/sources/reference.h"

namespace qxdb {

enum class TaggedLineKind { kField, kContinuation, kBlank, kOther };

struct TaggedLine {
  TaggedLineKind kind = TaggedLineKind::kOther;
  std::string tag;    // kField
  std::string value;  // kField and kContinuation, trimmed
};

TaggedLine MedlineLine(std::string_view line);
TaggedLine WosLine(std::string_view line);

// A field of a record: its first line and each continuation, trimmed, empty
// ones left out.
struct TaggedField {
  std::string tag;
  int line = 0;
  std::vector<ReferenceField> lines;

  // The lines joined by blanks.
  std::string Joined() const;
};

struct TaggedRecord {
  int line = 0;  // where it starts
  std::vector<TaggedField> fields;

  bool empty() const { return fields.empty(); }
  // The first field of the tag that holds text, else nullptr.
  const TaggedField* First(std::string_view tag) const;
  // The first field of the first tag that holds text, else nullptr.
  const TaggedField* FirstOf(std::initializer_list<std::string_view> tags) const;
  // The joined text of FirstOf(tags) with its line; empty when none.
  ReferenceField TextOf(std::initializer_list<std::string_view> tags) const;
};

// The first four digits in a row: "2001 Mar 15", "1999 Winter", "c1987".
std::string YearIn(const std::string& value);

// A DOI as it stands in a field, without what exporters put around it: "10.1000/xyz [doi]",
// "doi:10.1000/xyz", "https://doi.org/10.1000/xyz" all give "10.1000/xyz"; empty when
// what is left does not start with "10.".
std::string BareDoi(const std::string& value);

}  // namespace qxdb
