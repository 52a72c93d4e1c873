/*
 * Builds the searchable document from a reference: its title, its text lines and its keywords. The
 * text takes one of three paths: the reference's own lines when it brings its text whole,
 * otherwise the plain or the labelled layout with the chosen fields. On each path a line and its
 * origin are pushed together, so d.lines and d.lineOrigins keep the same length and order, and a
 * position in one serves for the other.
 */
#include "qxdb/sources/reference_document.h"

#include "qxdb/sources/labelled_text.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The unlabelled text of earlier builds, kept byte for byte.
void PlainLines(const Reference& r, const TextFields& fields, SourceDocument& d) {
  // A field whose line is 0 has no known place of its own, so its origin falls back to the first
  // line of the record.
  const auto add = [&](std::string line, int at) {
    d.lines.push_back(std::move(line));
    d.lineOrigins.push_back({r.origin.file, at > 0 ? at : r.origin.line});
  };
  if (fields.authors && !r.authors.empty()) {
    std::string authors;
    for (const ReferenceField& a : r.authors) authors += authors.empty() ? a.text : "; " + a.text;
    add(authors, r.authors.front().line);
  }
  if (fields.source || fields.year) {
    // Choosing the source brings the year along even when the year is not chosen: "1999" and
    // "Nature" give "1999, Nature". With only the year chosen the line is "1999".
    std::string source = r.year.text;
    const bool journal = fields.source && !r.journal.text.empty();
    if (journal) source += source.empty() ? r.journal.text : ", " + r.journal.text;
    if (!source.empty()) add(source, journal ? r.journal.line : r.year.line);
  }
  if (fields.abstract) {
    for (std::string& l : WrapWords(r.abstract.text, kAbstractWidth)) add(l, r.abstract.line);
  }
  for (const ReferenceField& l : r.textLines) add(l.text, l.line);
}

}  // namespace

std::optional<TextLayout> TextLayoutByName(const std::string& name) {
  if (name == "labelled") return TextLayout::kLabelled;
  if (name == "plain") return TextLayout::kPlain;
  return std::nullopt;
}

std::optional<TextFields> TextFieldsByNames(const std::string& names, TextLayout layout) {
  TextFields f;
  f.layout = layout;
  const std::pair<const char*, bool TextFields::*> byName[] = {
      {"authors", &TextFields::authors},
      {"editors", &TextFields::editors},
      {"year", &TextFields::year},
      {"source", &TextFields::source},
      {"publisher", &TextFields::publisher},
      {"place", &TextFields::place},
      {"isbn", &TextFields::isbnIssn},
      {"doi", &TextFields::doi},
      {"url", &TextFields::url},
      {"language", &TextFields::language},
      {"type", &TextFields::type},
      {"keywords", &TextFields::keywords},
      {"abstract", &TextFields::abstract}};
  // The fields of TextFields start out true, so they are cleared before the named ones are
  // switched on.
  for (const auto& [name, field] : byName) f.*field = false;
  for (const std::string& name : SplitItems(names, ",")) {
    bool known = name == "title";
    for (const auto& [n, field] : byName) {
      if (name == n) f.*field = known = true;
    }
    if (!known) return std::nullopt;
  }
  return f;
}

SourceDocument DocumentOfReference(const Reference& r, const TextFields& fields) {
  SourceDocument d;
  d.origin = r.origin;
  d.title = r.title.text;
  d.titleOrigin = {r.origin.file, r.title.line};
  // Tested before the layout, so neither the layout nor the choice of fields changes such a text.
  if (r.wholeText) {
    for (const ReferenceField& l : r.textLines) {
      d.lines.push_back(l.text);
      d.lineOrigins.push_back({r.origin.file, l.line > 0 ? l.line : r.origin.line});
    }
  } else if (fields.layout == TextLayout::kPlain) {
    PlainLines(r, fields, d);
  } else {
    std::vector<PlacedLine> lines = PlacedLabelledLines(r, fields);
    // The first placed line is passed over, since the title is held in d.title. Starting at 1 also
    // copes with an empty list.
    for (size_t i = 1; i < lines.size(); ++i) {
      d.lines.push_back(std::move(lines[i].text));
      d.lineOrigins.push_back({r.origin.file, lines[i].line});
    }
  }
  d.keywords = r.keywords;
  return d;
}

}  // namespace qxdb
