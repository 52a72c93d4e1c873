#include "qxdb/sources/endnote_xml_source.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "qxdb/sources/structured_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kTitleFields[] = "<title>, <short-title>";

// The errors the parser reports, counted, the latest kept for the message.
struct ParseErrors {
  int count = 0;
  int line = 0;
  std::string message;
};

void NoteError(void* data, xmlErrorPtr error) {
  if (error == nullptr || error->level < XML_ERR_ERROR) return;
  auto* errors = static_cast<ParseErrors*>(data);
  ++errors->count;
  errors->line = error->line;
  errors->message = error->message != nullptr ? Trim(error->message) : "malformed XML";
}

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

int LineOf(const xmlNode* node) {
  const long line = xmlGetLineNo(node);
  return line > 0 && line < INT_MAX ? static_cast<int>(line) : 0;
}

void Set(ReferenceField& field, const xmlNode* node, int recordLine) {
  if (node == nullptr) return;
  const int line = LineOf(node);
  SetField(field, TextOf(node), line > 0 ? line : recordLine);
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
    const int line = LineOf(c);
    if (!name.empty()) names.push_back({name, line > 0 ? line : recordLine});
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
    SetField(r.year, YearIn(ExportedText(TextOf(year))), LineOf(year) > 0 ? LineOf(year) : line);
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
      const int at = LineOf(k) > 0 ? LineOf(k) : line;
      for (const std::string& piece : SplitItems(TextOf(k), "\r\n;")) {
        AddKeywords(r, piece, ";", at);
      }
    }
  }
  r.language = ExportedText(TextOf(Child(record, "language")));
  return r;
}

struct ReaderCloser {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

class EndnoteXmlReader {
 public:
  EndnoteXmlReader(const std::string& file, bool strict, const ReferenceSink& take,
                   SourceReport& report)
      : reading_(file, strict, take, report) {}

  Status Read(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
      return Error(reading_.file() + ": too large for the XML reader");
    }
    // No entity substitution (XML_PARSE_NOENT), no DTD and no network: the
    // file's own markup is all that is read.
    const int options = XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_RECOVER |
                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlTextReader, ReaderCloser> reader(
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
    if (reader == nullptr) return Error(reading_.file() + ": cannot be read as XML");
    xmlTextReaderSetStructuredErrorHandler(reader.get(), NoteError, &errors_);
    int step = xmlTextReaderRead(reader.get());
    while (step == 1) {
      if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT &&
          Named(xmlTextReaderCurrentNode(reader.get()), "record")) {
        if (Status st = Record(reader.get()); !st.ok) return st;
        step = xmlTextReaderNext(reader.get());
      } else {
        step = xmlTextReaderRead(reader.get());
      }
    }
    if (errors_.count > reported_) {
      const int line = errors_.line > 0 ? errors_.line : 1;
      if (records_ == 0 && !sawRecords_) {
        return SourceError(reading_.file(), line,
                           "not XML: " + errors_.message + "; is it EndNote's XML export?");
      }
      return reading_.Skip(line, "after record " + std::to_string(records_) + ": the XML breaks (" +
                                     errors_.message + "); the rest of the file is not read");
    }
    if (!sawRecords_) {
      return SourceError(reading_.file(), 1, "no <records> element; is it EndNote's XML export?");
    }
    return Ok();
  }

 private:
  Status Record(xmlTextReader* reader) {
    ++records_;
    sawRecords_ = true;
    const int before = errors_.count;
    const xmlNode* record = xmlTextReaderExpand(reader);
    const int line = record != nullptr && LineOf(record) > 0
                         ? LineOf(record)
                         : xmlTextReaderGetParserLineNumber(reader);
    const std::string number = "record " + std::to_string(records_);
    if (record == nullptr || errors_.count > before) {
      reported_ = errors_.count;
      return reading_.Skip(line, number + ": the XML breaks at line " +
                                     std::to_string(errors_.line) + " (" + errors_.message + ")");
    }
    Reference r = ReferenceOfRecord(record, reading_.file(), line);
    if (r.title.text.empty())
      return reading_.Skip(line, number + " without title (" + kTitleFields + ")");
    return reading_.Take(r, kTitleFields);
  }

  StructuredReading reading_;
  ParseErrors errors_;
  int reported_ = 0;  // errors already reported with a record
  int records_ = 0;
  bool sawRecords_ = false;
};

}  // namespace

bool IsEndnoteXmlLine(const std::string& line) {
  return line.find("<xml><records>") != std::string::npos || Trim(line).rfind("<records>", 0) == 0;
}

Status ReadEndnoteXmlSource(const std::string& text, const std::string& file, bool strict,
                            const ReferenceSink& take, SourceReport& report) {
  EndnoteXmlReader reader(file, strict, take, report);
  return reader.Read(text);
}

}  // namespace qxdb
