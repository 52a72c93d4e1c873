/*
 * Parses the lines of a labelled document back into a Reference. ReadLabelledLayout takes the
 * title, then walks the label lines in table order, joins their continuation lines and hands each
 * value to ReadField, which splits it or stores it whole. After an empty line WrappedRun decides
 * how many lines belong to the abstract, and what is left becomes text lines. The record is built
 * in a local and reaches the caller only on success.
 */
#include "qxdb/sources/labelled_reading.h"

#include <optional>

#include "qxdb/sources/labelled_layout.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The position in kLayoutLabels of the label line begins with.
std::optional<size_t> LabelOf(const std::string& line) {
  // Labels include their colon and blank, so "Jahr:1998" is not a label line.
  for (size_t i = 0; i < kLayoutLabels.size(); ++i) {
    if (StartsWith(line, kLayoutLabels[i].label)) return i;
  }
  return std::nullopt;
}

bool IsContinuation(const std::string& line) {
  // Exactly two blanks and then something else: a line of blanks alone, or one indented by three,
  // ends the field.
  return line.size() > kContinuationIndent.size() && StartsWith(line, kContinuationIndent) &&
         line[kContinuationIndent.size()] != ' ';
}

// Empty parts are kept for the caller to drop, and an empty value gives one empty part. separator
// must not be empty, or start would never move on.
std::vector<std::string> SplitAt(const std::string& value, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = value.find(separator, start);
    parts.push_back(
        value.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + separator.size();
  }
  return parts;
}

std::vector<ReferenceField> Names(const std::string& value) {
  std::vector<ReferenceField> names;
  for (std::string& n : SplitAt(value, kNameSeparator)) {
    // The 0 means that no source line is known.
    if (!n.empty()) names.push_back({std::move(n), 0});
  }
  return names;
}

bool HasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

// "Journal, Jg. 12, H. 3, S. 45-67", taken apart from its end.
void ReadSource(std::string value, Reference& r) {
  // Pages, issue, volume: the reverse of the order they are written in, because each hit cuts
  // value off from there to its end. "Journal, Jg. 12, H. 3, S. 45-67" loses "45-67", then "3",
  // then "12", and "Journal" remains.
  const std::pair<std::string_view, ReferenceField*> parts[] = {
      {kPagesPrefix, &r.pages}, {kIssuePrefix, &r.issue}, {kVolumePrefix, &r.volume}};
  for (const auto& [prefix, field] : parts) {
    const std::string behind = ", " + std::string(prefix);
    const size_t at = value.rfind(behind);
    if (at != std::string::npos) {
      field->text = value.substr(at + behind.size());
      value.erase(at);
    } else if (StartsWith(value, prefix) && HasDigit(value)) {
      // A part with nothing before it has no ", " to search for: once the issue is cut from "Jg.
      // 12, H. 3", "Jg. 12" is the volume and the journal stays empty. The digit test leaves a
      // value such as "H. Archiv" to the journal.
      field->text = value.substr(prefix.size());
      value.clear();
    }
  }
  r.journal.text = value;
}

bool ReadType(const std::string& name, ReferenceType& type) {
  for (const TypeName& t : kTypeNames) {
    if (name == t.name) {
      type = t.type;
      return true;
    }
  }
  // type is untouched here; the false travels through ReadField and makes the whole text count as
  // not labelled.
  return false;
}

bool ReadField(LayoutField field, const std::string& value, Reference& r) {
  switch (field) {
    case LayoutField::kAuthors:
      r.authors = Names(value);
      break;
    case LayoutField::kEditors:
      r.editors = Names(value);
      break;
    case LayoutField::kYear:
      r.year.text = value;
      break;
    case LayoutField::kSource:
      ReadSource(value, r);
      break;
    case LayoutField::kPublisher:
      r.publisher.text = value;
      break;
    case LayoutField::kPlace:
      r.place.text = value;
      break;
    case LayoutField::kIsbnIssn:
      r.isbnIssn.text = value;
      break;
    case LayoutField::kDoi:
      r.doi.text = value;
      break;
    case LayoutField::kUrl:
      r.url.text = value;
      break;
    case LayoutField::kLanguage:
      r.language = value;
      break;
    case LayoutField::kType:
      return ReadType(value, r.type);
    case LayoutField::kKeywords:
      for (std::string& k : SplitAt(value, kNameSeparator)) {
        if (!k.empty()) r.keywords.push_back({std::move(k), {}});
      }
      break;
  }
  return true;
}

// A line a wrap can give: words between single blanks, none at the ends.
bool IsWrappedLine(const std::string& line) {
  // An empty line fails too, so a second paragraph is never drawn into the abstract.
  return !line.empty() && line.front() != ' ' && line.back() != ' ' &&
         line.find("  ") == std::string::npos && line.find('\t') == std::string::npos;
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// How many lines from first on a wrap at kLayoutWidth gives back: each line
// holds what fits, so the next line's first word would not have fitted
// behind it, and a line too long holds one word alone.
size_t WrappedRun(const std::vector<std::string>& lines, size_t first) {
  size_t end = first;
  while (end < lines.size() && IsWrappedLine(lines[end])) {
    const std::string& line = lines[end];
    // A wrap breaks at blanks, so an overlong line that still has one was not made by it.
    if (CharCount(line) > kLayoutWidth && line.find(' ') != std::string::npos) break;
    // With 70 characters on the line before, a first word of 7 makes 70 + 1 + 7 = 78 and would
    // have fitted, so this line starts something new; a word of 8 makes 79 and the run goes on.
    if (end > first && CharCount(lines[end - 1]) + 1 + CharCount(FirstWord(line)) <= kLayoutWidth) {
      break;
    }
    ++end;
  }
  return end;
}

}  // namespace

bool EndsCutShort(const std::vector<ReferenceField>& names) {
  return !names.empty() && names.back().text == kMoreNames;
}

bool ReadLabelledLayout(const std::vector<std::string>& lines, Reference& out) {
  if (lines.empty()) return false;
  Reference r;
  r.title.text = lines[0];
  size_t at = 1;
  // An empty second line fails here as well: an abstract is recognised only behind at least one
  // field line.
  if (lines.size() > 1 && !LabelOf(lines[1])) return false;
  size_t next = 0;  // the first position in kLayoutLabels a label may still take
  while (at < lines.size()) {
    const std::optional<size_t> label = LabelOf(lines[at]);
    // Each label can be taken once and only forwards: after "Jahr: " at position 2, next is 3, and
    // a later "Verfasser: " or second "Jahr: " ends the fields.
    if (!label || *label < next) break;
    std::string value = lines[at].substr(kLayoutLabels[*label].label.size());
    for (++at; at < lines.size() && IsContinuation(lines[at]); ++at) {
      value += ' ';
      value += lines[at].substr(kContinuationIndent.size());
    }
    if (!ReadField(kLayoutLabels[*label].field, value, r)) return false;
    next = *label + 1;
  }
  if (at < lines.size() && lines[at].empty()) {
    const size_t end = WrappedRun(lines, at + 1);
    // Without a run behind it the empty line is not consumed and becomes the first of the text
    // lines.
    if (end > at + 1) {
      for (size_t i = at + 1; i < end; ++i) {
        if (!r.abstract.text.empty()) r.abstract.text += ' ';
        r.abstract.text += lines[i];
      }
      at = end;
    }
  }
  for (; at < lines.size(); ++at) r.textLines.push_back({lines[at], 0});
  out = std::move(r);
  return true;
}

}  // namespace qxdb
