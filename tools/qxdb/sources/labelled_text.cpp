/*
 * Renders a Reference as the lines of a labelled document, each paired with the source line it
 * came from. PlacedLabelledLines puts the title first, asks FieldValue for every label in table
 * order, wraps the values that are not empty, and appends the abstract and the record's own text
 * lines. Field values pass through OneLine before wrapping, so the breaks in the output are those
 * of WrapWhole. LabelledLines is the same result with the line numbers dropped.
 */
#include "qxdb/sources/labelled_text.h"

#include "qxdb/sources/labelled_layout.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// Blank runs, tabs and line ends as one blank; none at the ends.
std::string OneLine(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // The blank is only noted here and written before the next other character, which drops
      // blanks at both ends: " a \t b " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string_view TypeNameOf(ReferenceType type) {
  for (const TypeName& t : kTypeNames) {
    if (t.type == type) return t.name;
  }
  // A type without a row gives an empty name, and its "Typ:" line is then left out.
  return {};
}

// "Family, Given; Family, Given; u. a."
std::string NameList(const std::vector<ReferenceField>& names) {
  std::string list;
  size_t shown = 0;
  bool more = false;
  for (const ReferenceField& n : names) {
    const std::string name = OneLine(n.text);
    if (name.empty()) continue;
    // The limit is tested when a further name turns up: ten names are shown without a mark, eleven
    // as ten and "u. a.". Names behind a mark in the list are dropped.
    if (IsMoreNamesMark(name) || shown == kMaxShownNames) {
      more = true;
      break;
    }
    if (shown++ > 0) list += kNameSeparator;
    list += name;
  }
  // A list of nothing but a mark stays empty, and so gets no line.
  if (more && !list.empty()) list += std::string(kNameSeparator) + std::string(kMoreNames);
  return list;
}

int FirstLine(const std::vector<ReferenceField>& fields) {
  for (const ReferenceField& f : fields) {
    // Skips blank names as NameList does, so the number belongs to the first name with text.
    if (!OneLine(f.text).empty()) return f.line;
  }
  return 0;
}

// "Journal, Jg. 12, H. 3, S. 45-67"; each part only when present.
std::string SourceText(const Reference& r) {
  std::string text = OneLine(r.journal.text);
  // ReadSource in labelled_reading.cpp takes these parts off from the end, so their order and
  // prefixes must agree with it.
  const std::pair<std::string_view, const ReferenceField*> parts[] = {
      {kVolumePrefix, &r.volume}, {kIssuePrefix, &r.issue}, {kPagesPrefix, &r.pages}};
  for (const auto& [prefix, field] : parts) {
    const std::string value = OneLine(field->text);
    if (value.empty()) continue;
    if (!text.empty()) text += ", ";
    text += std::string(prefix) + value;
  }
  return text;
}

int SourceLine(const Reference& r) {
  // Same order as in SourceText: the number is that of the part that opens the line.
  for (const ReferenceField* f : {&r.journal, &r.volume, &r.issue, &r.pages}) {
    if (!OneLine(f->text).empty()) return f->line;
  }
  return 0;
}

std::string Keywords(const std::vector<SourceKeyword>& keywords) {
  std::string list;
  for (const SourceKeyword& k : keywords) {
    const std::string keyword = OneLine(k.text);
    if (keyword.empty()) continue;
    if (!list.empty()) list += kNameSeparator;
    list += keyword;
  }
  return list;
}

// The value of one field line, and where it came from; empty when the field
// is not chosen or not there.
PlacedLine FieldValue(const Reference& r, const TextFields& f, LayoutField field) {
  switch (field) {
    case LayoutField::kAuthors:
      if (f.authors) return {NameList(r.authors), FirstLine(r.authors)};
      break;
    case LayoutField::kEditors:
      if (f.editors) return {NameList(r.editors), FirstLine(r.editors)};
      break;
    case LayoutField::kYear:
      // The source line has no year in it, so choosing the source brings the year line along.
      if (f.year || f.source) return {OneLine(r.year.text), r.year.line};
      break;
    case LayoutField::kSource:
      if (f.source) return {SourceText(r), SourceLine(r)};
      break;
    case LayoutField::kPublisher:
      if (f.publisher) return {OneLine(r.publisher.text), r.publisher.line};
      break;
    case LayoutField::kPlace:
      if (f.place) return {OneLine(r.place.text), r.place.line};
      break;
    case LayoutField::kIsbnIssn:
      if (f.isbnIssn) return {OneLine(r.isbnIssn.text), r.isbnIssn.line};
      break;
    case LayoutField::kDoi:
      if (f.doi) return {OneLine(r.doi.text), r.doi.line};
      break;
    case LayoutField::kUrl:
      if (f.url) return {OneLine(r.url.text), r.url.line};
      break;
    case LayoutField::kLanguage:
      // Language and type carry no line number; the 0 is replaced by the record's first line
      // later.
      if (f.language) return {OneLine(r.language), 0};
      break;
    case LayoutField::kType:
      if (f.type) return {std::string(TypeNameOf(r.type)), 0};
      break;
    case LayoutField::kKeywords:
      // front() needs at least one keyword.
      if (f.keywords && !r.keywords.empty()) {
        return {Keywords(r.keywords), r.keywords.front().origin.line};
      }
      break;
  }
  return {};
}

// Words of text in lines of at most firstRoom characters for the first line
// and laterRoom for the others; a word is never cut, and one longer than its
// line stands alone on it.
std::vector<std::string> WrapWhole(const std::string& text, size_t firstRoom, size_t laterRoom) {
  std::vector<std::string> lines;
  std::string line;
  size_t room = firstRoom;
  for (const std::string& word : SplitItems(text, " \t\r\n")) {
    // An empty line takes its word untested, so an overlong word, or a first line with no room at
    // all, still makes progress. Widths are CharCount's, not size(), since "ä" is two bytes in
    // UTF-8.
    if (!line.empty() && CharCount(line) + 1 + CharCount(word) > room) {
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before it is used again.
      line.clear();
      room = laterRoom;
    }
    line += line.empty() ? word : " " + word;
  }
  // Empty text still gives one empty line, so WrapLabelled has a part to set its label before.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

bool IsMoreNamesMark(const std::string& name) {
  // Compared exactly; NameList folds blanks before it asks.
  return name == "et al." || name == "et al" || name == "others" || name == kMoreNames;
}

std::vector<std::string> WrapLabelled(const std::string& label, const std::string& value) {
  const size_t labelChars = CharCount(label);
  // "Jahr: " has 6 characters, which leaves 72 for the first line and 76 for those behind the
  // indent. The comparison keeps the unsigned difference from wrapping round when a label fills
  // the width.
  const std::vector<std::string> parts =
      WrapWhole(value, labelChars < kLayoutWidth ? kLayoutWidth - labelChars : 0,
                kLayoutWidth - kContinuationIndent.size());
  std::vector<std::string> lines;
  for (size_t i = 0; i < parts.size(); ++i) {
    lines.push_back(i == 0 ? label + parts[i] : std::string(kContinuationIndent) + parts[i]);
  }
  return lines;
}

std::vector<PlacedLine> PlacedLabelledLines(const Reference& r, const TextFields& fields) {
  std::vector<PlacedLine> lines;
  lines.push_back({r.title.text, r.title.line > 0 ? r.title.line : r.origin.line});
  const auto add = [&](std::string text, int at) {
    lines.push_back({std::move(text), at > 0 ? at : r.origin.line});
  };
  for (const LayoutLabel& l : kLayoutLabels) {
    const PlacedLine value = FieldValue(r, fields, l.field);
    if (value.text.empty()) continue;
    for (std::string& line : WrapLabelled(std::string(l.label), value.text)) add(line, value.line);
  }
  const std::string abstract = OneLine(r.abstract.text);
  if (fields.abstract && !abstract.empty()) {
    // The empty line is what ReadLabelledLayout recognises the abstract by.
    add("", r.abstract.line);
    for (std::string& line : WrapWhole(abstract, kLayoutWidth, kLayoutWidth))
      add(line, r.abstract.line);
  }
  // Added whatever fields were chosen, neither wrapped nor cleaned of blanks.
  for (const ReferenceField& l : r.textLines) add(l.text, l.line);
  return lines;
}

std::vector<std::string> LabelledLines(const Reference& r, const TextFields& fields) {
  std::vector<std::string> lines;
  for (PlacedLine& l : PlacedLabelledLines(r, fields)) lines.push_back(std::move(l.text));
  return lines;
}

}  // namespace qxdb
