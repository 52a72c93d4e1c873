#include "qxdb/sources/endnote_xml_source.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "qxdb/sources/html_entities.h"
#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/stand_in_title.h"
#include "qxdb/sources/structured_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

bool Named(const xmlNode* node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* Child(const xmlNode* node, const char* name) {
  if (node == nullptr) return nullptr;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (Named(c, name)) return c;
  }
  return nullptr;
}

// All the text inside the element, its style runs joined.
std::string TextOf(const xmlNode* node) {
  if (node == nullptr) return "";
  xmlChar* content = xmlNodeGetContent(node);
  if (content == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

// The line of the node in the file: its line in the record's text counted
// from the record's first line, firstLine.
int LineOf(const xmlNode* node, int firstLine) {
  const long line = xmlGetLineNo(node);
  if (line <= 0 || line > INT_MAX - firstLine) return firstLine;
  return firstLine + static_cast<int>(line) - 1;
}

void Set(ReferenceField& field, const xmlNode* node, int recordLine) {
  if (node == nullptr) return;
  SetField(field, TextOf(node), LineOf(node, recordLine));
}

ReferenceType TypeOf(const xmlNode* refType) {
  if (refType == nullptr) return ReferenceType::kGeneric;
  xmlChar* name = xmlGetProp(refType, reinterpret_cast<const xmlChar*>("name"));
  if (name == nullptr) return ReferenceType::kGeneric;
  const std::string type(reinterpret_cast<const char*>(name));
  xmlFree(name);
  static constexpr std::pair<std::string_view, ReferenceType> kTypes[] = {
      {"Journal Article", ReferenceType::kJournalArticle},
      {"Magazine Article", ReferenceType::kJournalArticle},
      {"Newspaper Article", ReferenceType::kJournalArticle},
      {"Electronic Article", ReferenceType::kJournalArticle},
      {"Book", ReferenceType::kBook},
      {"Edited Book", ReferenceType::kBook},
      {"Electronic Book", ReferenceType::kBook},
      {"Book Section", ReferenceType::kBookChapter},
      {"Electronic Book Section", ReferenceType::kBookChapter},
      {"Conference Paper", ReferenceType::kConferencePaper},
      {"Conference Proceedings", ReferenceType::kConferencePaper},
      {"Thesis", ReferenceType::kThesis},
      {"Report", ReferenceType::kReport},
      {"Web Page", ReferenceType::kWebPage},
  };
  for (const auto& [known, t] : kTypes) {
    if (type == known) return t;
  }
  return ReferenceType::kGeneric;
}

void Names(std::vector<ReferenceField>& names, const xmlNode* list, int recordLine) {
  if (list == nullptr) return;
  for (const xmlNode* c = list->children; c != nullptr; c = c->next) {
    if (!Named(c, "author")) continue;
    const std::string name = ExportedText(TextOf(c));
    if (!name.empty()) names.push_back({name, LineOf(c, recordLine)});
  }
}

Reference ReferenceOfRecord(const xmlNode* record, const std::string& file, int line) {
  Reference r;
  r.origin = {file, line};
  r.type = TypeOf(Child(record, "ref-type"));
  const xmlNode* contributors = Child(record, "contributors");
  Names(r.authors, Child(contributors, "authors"), line);
  Names(r.editors, Child(contributors, "secondary-authors"), line);
  const xmlNode* titles = Child(record, "titles");
  Set(r.title, Child(titles, "title"), line);
  Set(r.title, Child(titles, "short-title"), line);
  Set(r.journal, Child(titles, "secondary-title"), line);
  const xmlNode* periodical = Child(record, "periodical");
  Set(r.journal, Child(periodical, "full-title"), line);
  Set(r.journal, Child(periodical, "abbr-1"), line);
  if (const xmlNode* year = Child(Child(record, "dates"), "year")) {
    SetField(r.year, YearIn(ExportedText(TextOf(year))), LineOf(year, line));
  }
  Set(r.pages, Child(record, "pages"), line);
  Set(r.volume, Child(record, "volume"), line);
  Set(r.issue, Child(record, "number"), line);
  Set(r.publisher, Child(record, "publisher"), line);
  Set(r.place, Child(record, "pub-location"), line);
  Set(r.isbnIssn, Child(record, "isbn"), line);
  Set(r.abstract, Child(record, "abstract"), line);
  if (const xmlNode* number = Child(record, "electronic-resource-num")) {
    const std::string text = ExportedText(TextOf(number));
    if (text.find("10.") != std::string::npos) SetField(r.doi, DoiIn(text), line);
  }
  const xmlNode* urls = Child(record, "urls");
  for (const char* kind : {"related-urls", "web-urls"}) {
    Set(r.url, Child(Child(urls, kind), "url"), line);
  }
  if (const xmlNode* keywords = Child(record, "keywords")) {
    for (const xmlNode* k = keywords->children; k != nullptr; k = k->next) {
      if (!Named(k, "keyword")) continue;
      const int at = LineOf(k, line);
      // Not at the ";" of a character reference ("&amp;"), decoded later.
      for (const std::string& piece : SplitItemsKeepingReferences(TextOf(k), "\r\n;")) {
        AddKeywords(r, piece, ";", at);
      }
    }
  }
  r.language = ExportedText(TextOf(Child(record, "language")));
  return r;
}

struct DocumentCloser {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextCloser {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

constexpr std::string_view kRecordEnd = "</record>";

// The text from the record at hand on: it reads on from the source as far
// as a search needs, and lets go of what is behind a record.
class XmlWindow {
 public:
  explicit XmlWindow(SourceText& text) : text_(text) {}

  const std::string& text() const { return window_; }

  // Where what stands at or after from; npos when the text has it nowhere.
  size_t Find(std::string_view what, size_t from) {
    for (;;) {
      const size_t at = window_.find(what, from);
      if (at != std::string::npos) return at;
      // A match may begin in the last characters and end in the next piece.
      if (window_.size() >= what.size()) from = std::max(from, window_.size() - what.size() + 1);
      if (!More()) return std::string::npos;
    }
  }

  // Whether the character at offset exists, reading on for it.
  bool Has(size_t offset) {
    while (offset >= window_.size()) {
      if (!More()) return false;
    }
    return true;
  }

  // Lets go of the text before offset; offsets count from there on.
  void Drop(size_t offset) { window_.erase(0, offset); }

 private:
  bool More() {
    std::string_view piece;
    if (!text_.NextPiece(piece)) return false;
    window_ += piece;
    return true;
  }

  SourceText& text_;
  std::string window_;
};

// Where the next record starts at or after from: "<record>" or "<record "
// (never "<records>"); npos when none does.
size_t NextRecordStart(XmlWindow& window, size_t from) {
  for (size_t at = window.Find("<record", from); at != std::string::npos;
       at = window.Find("<record", at + 1)) {
    const size_t behind = at + std::strlen("<record");
    if (window.Has(behind)) {
      const char c = window.text()[behind];
      if (c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/') return at;
    }
  }
  return std::string::npos;
}

// The line ends before to; a CR counts when no LF follows it.
int LinesIn(const std::string& text, size_t from, size_t to) {
  int lines = 0;
  for (size_t i = from; i < to; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

class EndnoteXmlReader {
 public:
  EndnoteXmlReader(const std::string& file, bool strict, const ReferenceSink& take,
                   SourceReport& report)
      : reading_(file, strict, take, report) {}

  // Records do not nest and their tags cannot stand in text (it would hold
  // "&lt;record>"): each record is cut from the file and parsed alone, so
  // that one record is held at a time and a record the XML breaks in costs
  // that record only.
  Status Read(SourceText& source) {
    XmlWindow window(source);
    size_t at = NextRecordStart(window, 0);
    const size_t prologueEnd = at == std::string::npos ? window.text().size() : at;
    if (window.text().substr(0, prologueEnd).find("<records") == std::string::npos) {
      return NotOfTheFormat(reading_.counts(), reading_.strict(),
                            1 + LinesIn(window.text(), 0, prologueEnd),
                            "no <records> element before the first record; is it EndNote's XML "
                            "export?",
                            source.Head());
    }
    int line = 1;
    int number = 0;
    while (at != std::string::npos) {
      ++number;
      line += LinesIn(window.text(), 0, at);
      window.Drop(at);
      const size_t close = window.Find(kRecordEnd, 0);
      const std::string where = "record " + std::to_string(number);
      if (close == std::string::npos) {
        return reading_.Skip(line, where + ": not closed by </record> before the end of the file");
      }
      const size_t end = close + kRecordEnd.size();
      const size_t nextStart = NextRecordStart(window, 1);
      if (nextStart != std::string::npos && nextStart < close) {
        // A record opened inside this one: this one lacks its end tag.
        if (Status st = reading_.Skip(line, where + ": not closed by </record> before the next "
                                                    "record");
            !st.ok) {
          return st;
        }
        at = nextStart;
        continue;
      }
      if (Status st = Record(std::string_view(window.text()).substr(0, end), line, where); !st.ok) {
        return st;
      }
      // "<record" cannot start inside "</record>": the next start is behind it.
      at = nextStart;
    }
    return Ok();
  }

 private:
  Status Record(std::string_view xml, int line, const std::string& where) {
    std::unique_ptr<xmlParserCtxt, ContextCloser> context(xmlNewParserCtxt());
    if (context == nullptr) return Error(reading_.file() + ": out of memory for the XML parser");
    // No entity substitution (XML_PARSE_NOENT), no DTD and no network: the
    // record's own markup is all that is read.
    std::unique_ptr<xmlDoc, DocumentCloser> doc(xmlCtxtReadMemory(
        context.get(), xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
        XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* record = doc != nullptr ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (record == nullptr || !context->wellFormed) {
      const xmlError* error = xmlCtxtGetLastError(context.get());
      const int at = line + (error != nullptr && error->line > 0 ? error->line - 1 : 0);
      const std::string why =
          error != nullptr && error->message != nullptr ? Trim(error->message) : "malformed XML";
      return reading_.Skip(
          line, where + ": the XML breaks at line " + std::to_string(at) + " (" + why + ")");
    }
    Reference r = ReferenceOfRecord(record, reading_.file(), line);
    // A one-line file has every record on line 1: the reason names it.
    if (r.title.text.empty() && !GiveStandInTitle(r)) {
      return reading_.Skip(line, where + " " + kNothingUsable);
    }
    return reading_.Take(r);
  }

  StructuredReading reading_;
};

}  // namespace

bool IsEndnoteXmlLine(const std::string& line) {
  return line.find("<xml><records>") != std::string::npos || Trim(line).rfind("<records>", 0) == 0;
}

Status ReadEndnoteXmlSource(SourceText& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report) {
  EndnoteXmlReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadEndnoteXmlSource(const std::string& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report) {
  SourceText whole(text);
  return ReadEndnoteXmlSource(whole, file, strict, take, report);
}

}  // namespace qxdb
