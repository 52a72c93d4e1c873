/*
 * Sorts single lines of tagged exports into kinds and reads values out of the fields gathered from
 * them. Both line scanners test for blank and indented lines first, so past that point a line
 * starts with a non-blank character; a line that fails a test of the tag's shape is returned as
 * kOther, the default. Neither scanner keeps state between lines: joining a continuation to its
 * field is left to the caller, and the lookups of TaggedRecord work on the gathered result.
 */
#include "qxdb/sources/tagged_lines.h"

#include <cctype>

#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

bool IsTagChar(char c, bool first) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isupper(u) != 0 || (!first && std::isdigit(u) != 0);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// substr throws when from lies beyond the end, as it does for a tag without a value: "TI  -" has 5
// characters and its value would start at 6.
std::string TrimmedFrom(std::string_view line, size_t from) {
  return from >= line.size() ? std::string() : Trim(std::string(line.substr(from)));
}

// A line that is blank, or indented: a continuation when it holds text.
bool BlankOrIndented(std::string_view line, TaggedLine& out) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size()) {
    out.kind = TaggedLineKind::kBlank;
    return true;
  }
  if (i == 0) return false;
  out.kind = TaggedLineKind::kContinuation;
  out.value = TrimmedFrom(line, i);
  return true;
}

}  // namespace

TaggedLine MedlineLine(std::string_view line) {
  TaggedLine out;
  if (BlankOrIndented(line, out)) return out;
  constexpr size_t kTagColumns = 4;
  if (line.size() < kTagColumns + 1 || line[kTagColumns] != '-') return out;
  if (line.size() > kTagColumns + 1 && line[kTagColumns + 1] != ' ') return out;
  // Counts tag characters from the left; the rest up to column 4 must be blanks. "TI  -" passes
  // with length 2, while "T I -" stops at length 1 and is refused.
  size_t length = 0;
  while (length < kTagColumns && IsTagChar(line[length], length == 0)) ++length;
  if (length < 2) return out;
  for (size_t i = length; i < kTagColumns; ++i) {
    if (line[i] != ' ') return out;
  }
  out.kind = TaggedLineKind::kField;
  out.tag = std::string(line.substr(0, length));
  out.value = TrimmedFrom(line, kTagColumns + 2);
  return out;
}

TaggedLine WosLine(std::string_view line) {
  TaggedLine out;
  if (BlankOrIndented(line, out)) return out;
  if (line.size() < 2 || !IsTagChar(line[0], true) || !IsTagChar(line[1], false)) return out;
  if (line.size() > 2 && line[2] != ' ') return out;
  out.kind = TaggedLineKind::kField;
  out.tag = std::string(line.substr(0, 2));
  out.value = TrimmedFrom(line, 3);
  return out;
}

std::string TaggedField::Joined() const {
  std::string joined;
  for (const ReferenceField& l : lines) joined += joined.empty() ? l.text : " " + l.text;
  return joined;
}

const TaggedField* TaggedRecord::First(std::string_view tag) const {
  for (const TaggedField& f : fields) {
    if (f.tag == tag && !f.lines.empty()) return &f;
  }
  return nullptr;
}

const TaggedField* TaggedRecord::FirstOf(std::initializer_list<std::string_view> tags) const {
  // The order of tags decides, not the order of the fields in the record.
  for (std::string_view tag : tags) {
    if (const TaggedField* f = First(tag)) return f;
  }
  return nullptr;
}

ReferenceField TaggedRecord::TextOf(std::initializer_list<std::string_view> tags) const {
  const TaggedField* f = FirstOf(tags);
  return f == nullptr ? ReferenceField{} : ReferenceField{f->Joined(), f->line};
}

std::string YearIn(const std::string& value) {
  size_t run = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    run = std::isdigit(static_cast<unsigned char>(value[i])) != 0 ? run + 1 : 0;
    // For "c1987" the run reaches 4 at i = 4, and substr(1, 4) gives "1987". A longer run gives
    // its first four digits.
    if (run == 4) return value.substr(i - 3, 4);
  }
  return "";
}

std::string BareDoi(const std::string& value) {
  std::string doi = Trim(value);
  constexpr std::string_view kMark = "[doi]";
  if (doi.size() >= kMark.size() &&
      doi.compare(doi.size() - kMark.size(), kMark.size(), kMark) == 0) {
    doi = Trim(doi.substr(0, doi.size() - kMark.size()));
  }
  // At most one prefix is removed, and the comparison minds case.
  for (std::string_view prefix : {"https://doi.org/", "http://doi.org/", "https://dx.doi.org/",
                                  "http://dx.doi.org/", "doi:", "DOI:", "DOI "}) {
    if (doi.compare(0, prefix.size(), prefix) == 0) {
      doi = Trim(doi.substr(prefix.size()));
      break;
    }
  }
  return doi.compare(0, 3, "10.") == 0 ? doi : std::string();
}

}  // namespace qxdb
