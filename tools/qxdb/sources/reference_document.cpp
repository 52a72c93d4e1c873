#include "qxdb/sources/reference_document.h"

#include "qxdb/text/text_lines.h"

namespace qxdb {

std::optional<TextFields> TextFieldsByNames(const std::string& names) {
  TextFields f{false, false, false};
  for (const std::string& name : SplitItems(names, ",")) {
    if (name == "authors") {
      f.authors = true;
    } else if (name == "source") {
      f.source = true;
    } else if (name == "abstract") {
      f.abstract = true;
    } else if (name != "title") {
      return std::nullopt;
    }
  }
  return f;
}

SourceDocument DocumentOfReference(const Reference& r, const TextFields& fields) {
  SourceDocument d;
  d.origin = r.origin;
  d.title = r.title.text;
  d.titleOrigin = {r.origin.file, r.title.line};
  const auto add = [&](std::string line, int at) {
    d.lines.push_back(std::move(line));
    d.lineOrigins.push_back({r.origin.file, at > 0 ? at : r.origin.line});
  };
  if (fields.authors && !r.authors.empty()) {
    std::string authors;
    for (const ReferenceField& a : r.authors) authors += authors.empty() ? a.text : "; " + a.text;
    add(authors, r.authors.front().line);
  }
  if (fields.source) {
    std::string source = r.year.text;
    if (!r.journal.text.empty()) source += source.empty() ? r.journal.text : ", " + r.journal.text;
    if (!source.empty()) add(source, r.journal.text.empty() ? r.year.line : r.journal.line);
  }
  if (fields.abstract) {
    for (std::string& l : WrapWords(r.abstract.text, kAbstractWidth)) add(l, r.abstract.line);
  }
  for (const ReferenceField& l : r.textLines) add(l.text, l.line);
  d.keywords = r.keywords;
  return d;
}

}  // namespace qxdb
