/*
 * Reads a line-based text format into documents and shapes them for two layouts.
 * ReadPlainDocuments keeps one PlainDocument and one LabelledHead that writes into its reference;
 * each title line first finishes and hands out the document before it, then starts both afresh. A
 * text line is kept twice, whole in lines and, unless the head took it, in textLines, so that the
 * layout can be chosen afterwards by DocumentOfPlain or TakeDocumentOfPlain. The other readers
 * wrap this one with a sink of their own.
 */
#include "qxdb/sources/plain_source.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "qxdb/sources/labelled_layout.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kTitleTag[] = "TITEL:";
constexpr char kKeywordTag[] = "STICHWORTE:";

// Most lines are told apart by their first byte, so that is compared first.
bool StartsWith(std::string_view s, std::string_view prefix) {
  // An empty prefix has no first byte to compare below.
  if (prefix.empty()) return true;
  return s.size() >= prefix.size() && s[0] == prefix[0] && s.compare(0, prefix.size(), prefix) == 0;
}

std::string After(std::string_view line, std::string_view tag) {
  return std::string(line.substr(tag.size()));
}

void DropTrailingEmptyLines(std::vector<ReferenceField>& lines) {
  while (!lines.empty() && Trim(lines.back().text).empty()) lines.pop_back();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The items of a list split at ";" as SplitItems gives them (trimmed, empty
// ones left out), each made where it goes.
void AddKeywords(std::string_view list, const std::string& file, int number, Reference& r) {
  const size_t most = r.keywords.size() + 1 + std::count(list.begin(), list.end(), ';');
  // Reserving just what each call needs would move all keywords again for every further line, so
  // the capacity at least doubles: with room for 4 and 5 needed, it becomes 8.
  if (most > r.keywords.capacity()) r.keywords.reserve(std::max(most, 2 * r.keywords.capacity()));
  // start may equal the size, which gives one last empty item after a closing ";" that is left out
  // below. In "Bahnhof; Schweiz" the items are bytes 0 to 7 and 8 to 16, the second trimmed to
  // start at 9.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    size_t first = start, last = end;
    while (first < last && IsBlank(list[first])) ++first;
    while (last > first && IsBlank(list[last - 1])) --last;
    if (last > first) {
      SourceKeyword& k = r.keywords.emplace_back();
      k.text.assign(list.substr(first, last - first));
      k.origin = {file, number};
    }
    start = end + 1;
  }
}

// "Journal, Jg. 12, H. 3, S. 45-67" into its parts, from the end.
void SplitSource(std::string value, int number, Reference& r) {
  // The order matters, since each part runs from its prefix to the end of what is left: "Journal,
  // Jg. 12, H. 3, S. 45-67" loses its pages first, then "3", then "12", and leaves "Journal". With
  // the volume first, it would swallow the issue and the pages.
  const std::pair<std::string_view, ReferenceField*> parts[] = {
      {kPagesPrefix, &r.pages}, {kIssuePrefix, &r.issue}, {kVolumePrefix, &r.volume}};
  for (const auto& [prefix, field] : parts) {
    const std::string inside = ", " + std::string(prefix);
    const size_t at = value.rfind(inside);
    if (at != std::string::npos) {
      *field = {Trim(value.substr(at + inside.size())), number};
      value.erase(at);
    } else if (StartsWith(value, prefix)) {
      *field = {Trim(value.substr(prefix.size())), number};
      value.clear();
    }
  }
  if (!Trim(value).empty()) r.journal = {Trim(value), number};
}

// Reads the labelled lines at the head of a document into its record.
class LabelledHead {
 public:
  LabelledHead(const std::string& file, Reference& r) : file_(file), r_(r) {}

  // False when the line ends the head: it is a text line then.
  bool Take(const std::string& line, int number) {
    if (!open_) return false;
    // last_ is null before the first field and after a type; an indented line then has nothing to
    // continue.
    if (StartsWith(line, kContinuationIndent) && last_ != nullptr && !Trim(line).empty()) {
      last_->text += " " + Trim(line);
      return true;
    }
    for (const LayoutLabel& l : kLayoutLabels) {
      // When Field refuses the value, as for a second year, the line falls through to the end of
      // the head and is kept as text.
      if (StartsWith(line, l.label) && Field(l.field, Trim(After(line, l.label)), number)) {
        return true;
      }
    }
    open_ = false;
    return false;
  }

  // Names, the source and the keywords are split when the head ends.
  void Finish() {
    // Runs once, after the last line: splitting earlier would miss names or pages on a
    // continuation line.
    for (auto& [field, names] : {std::pair{&authors_, &r_.authors}, {&editors_, &r_.editors}}) {
      for (std::string& n : SplitItems(field->text, ";")) names->push_back({n, field->line});
    }
    if (!source_.text.empty()) SplitSource(source_.text, source_.line, r_);
    // They stand at the head, before those of the STICHWORTE: lines.
    Reference head;
    for (const ReferenceField& k : keywords_) AddKeywords(k.text, file_, k.line, head);
    // STICHWORTE: keywords are in r_ already, so these go in front and their count is kept:
    // labelled "a; b" and then "c" give a, b, c with a count of 2, which the plain layout leaves
    // out.
    r_.keywords.insert(r_.keywords.begin(), head.keywords.begin(), head.keywords.end());
    labelledKeywords_ = head.keywords.size();
  }

  size_t LabelledKeywords() const { return labelledKeywords_; }

 private:
  // Takes value into the field once; a field that came already ends the head.
  bool Field(LayoutField field, const std::string& value, int number) {
    ReferenceField* to = nullptr;
    switch (field) {
      case LayoutField::kAuthors:
        to = &authors_;
        break;
      case LayoutField::kEditors:
        to = &editors_;
        break;
      case LayoutField::kYear:
        to = &r_.year;
        break;
      case LayoutField::kSource:
        to = &source_;
        break;
      case LayoutField::kPublisher:
        to = &r_.publisher;
        break;
      case LayoutField::kPlace:
        to = &r_.place;
        break;
      case LayoutField::kIsbnIssn:
        to = &r_.isbnIssn;
        break;
      case LayoutField::kDoi:
        to = &r_.doi;
        break;
      case LayoutField::kUrl:
        to = &r_.url;
        break;
      case LayoutField::kLanguage:
        to = &language_;
        break;
      case LayoutField::kType:
        return Type(value);
      case LayoutField::kKeywords:
        keywords_.push_back({value, number});
        // Set anew after each push_back, which may move the elements and leave an older pointer
        // dangling.
        last_ = &keywords_.back();
        return true;
    }
    if (to == nullptr || !to->text.empty() || value.empty()) return false;
    *to = {value, number};
    if (to == &language_) r_.language = value;
    last_ = to;
    return true;
  }

  bool Type(const std::string& value) {
    for (const TypeName& t : kTypeNames) {
      if (value == t.name && r_.type == ReferenceType::kGeneric) {
        r_.type = t.type;
        // An indented line after the type must not be added to the field before it.
        last_ = nullptr;
        return true;
      }
    }
    return false;
  }

  const std::string& file_;
  Reference& r_;
  bool open_ = true;
  ReferenceField authors_, editors_, source_, language_;
  std::vector<ReferenceField> keywords_;  // one per line, so that a continuation finds its own
  ReferenceField* last_ = nullptr;        // the field a continuation line goes on
  size_t labelledKeywords_ = 0;
};

}  // namespace

Status ReadPlainDocuments(SourceText& text, const std::string& file,
                          const PlainDocumentSink& sink) {
  PlainDocument d;
  std::optional<LabelledHead> head;
  bool any = false;
  const auto finish = [&]() {
    // Finish comes first, as it sets the count read next. Text lines stand in both lists, so both
    // lose their empty ends.
    head->Finish();
    d.labelledKeywords = head->LabelledKeywords();
    DropTrailingEmptyLines(d.lines);
    DropTrailingEmptyLines(d.reference.textLines);
    return sink(d);
  };
  std::string_view view;
  int number = 0;
  std::string line;
  while (text.NextLine(view)) {
    ++number;
    line.assign(view);
    // Skipped before the head sees it, so a comment between labelled lines does not end the head,
    // though it counts in the line numbers.
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, kTitleTag)) {
      if (head) {
        if (Status st = finish(); !st.ok) return st;
      }
      // The head refers to d.reference, so d is assigned in place and the head made again, open
      // and with no fields taken.
      d = PlainDocument{};
      d.reference.title = {Trim(After(line, kTitleTag)), 0};
      d.reference.origin = {file, number};
      head.emplace(file, d.reference);
      any = true;
    } else if (!head) {
      if (!Trim(line).empty())
        return SourceError(file, number, "text before the first TITEL: line");
    } else if (StartsWith(line, kKeywordTag)) {
      // Does not pass through the head, so it neither closes it nor counts as a text line.
      AddKeywords(std::string_view(line).substr(std::string_view(kKeywordTag).size()), file, number,
                  d.reference);
    } else {
      d.lines.push_back({line, number});
      if (!head->Take(line, number)) d.reference.textLines.push_back({line, number});
    }
  }
  // Without a title line head is empty, and finish would use it.
  if (!any) return SourceError(file, 1, "no document (no TITEL: line)");
  return finish();
}

Status ReadPlainDocuments(const std::string& text, const std::string& file,
                          const PlainDocumentSink& sink) {
  SourceText whole(text);
  return ReadPlainDocuments(whole, file, sink);
}

SourceDocument DocumentOfPlain(const PlainDocument& p, const TextFields& fields) {
  if (fields.layout == TextLayout::kLabelled) return DocumentOfReference(p.reference, fields);
  SourceDocument d;
  d.title = p.reference.title.text;
  d.origin = p.reference.origin;
  for (const ReferenceField& l : p.lines) d.lines.push_back(l.text);
  const std::vector<SourceKeyword>& k = p.reference.keywords;
  // The count is capped at the size so that the iterator stays inside the list.
  d.keywords.assign(k.begin() + static_cast<std::ptrdiff_t>(std::min(p.labelledKeywords, k.size())),
                    k.end());
  return d;
}

SourceDocument TakeDocumentOfPlain(PlainDocument& p, const TextFields& fields) {
  if (fields.layout == TextLayout::kLabelled) return DocumentOfReference(p.reference, fields);
  SourceDocument d;
  d.title = p.reference.title.text;
  d.origin = p.reference.origin;
  d.lines.reserve(p.lines.size());
  // Leaves p.lines with moved-from strings; the title is copied, as the caller may still use
  // p.reference.
  for (ReferenceField& l : p.lines) d.lines.push_back(std::move(l.text));
  std::vector<SourceKeyword>& k = p.reference.keywords;
  d.keywords.assign(std::make_move_iterator(k.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                            p.labelledKeywords, k.size()))),
                    std::make_move_iterator(k.end()));
  return d;
}

Status ReadPlainSource(const std::string& text, const std::string& file, const DocumentSink& sink) {
  TextFields plain;
  plain.layout = TextLayout::kPlain;
  return ReadPlainDocuments(text, file, [&](PlainDocument& p) {
    SourceDocument d = DocumentOfPlain(p, plain);
    return sink(d);
  });
}

Status ParsePlainSource(const std::string& text, const std::string& file,
                        std::vector<SourceDocument>& documents) {
  return ReadPlainSource(text, file, [&](SourceDocument& d) {
    documents.push_back(std::move(d));
    return Ok();
  });
}

bool IsPlainMarkLine(const std::string& line) { return StartsWith(line, kTitleTag); }

Status ReadPlainFile(SourceText& text, const std::string& file, const SourceOptions& options,
                     const ReadDocumentSink& take, SourceReport& report) {
  size_t documents = 0;
  const Status st = ReadPlainDocuments(text, file, [&](PlainDocument& p) {
    ++documents;
    SourceDocument d = TakeDocumentOfPlain(p, options.fields);
    return take(d, p.reference);
  });
  if (!st.ok) return st;
  // Reached only when the whole file was read; an error leaves no row in the report.
  report.files.push_back({file, documents, {}});
  return Ok();
}

}  // namespace qxdb
