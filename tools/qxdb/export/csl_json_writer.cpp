/*
 * Turns one ExportRecord into the text of a CSL-JSON object. CslJsonRecord hands name and value
 * pairs to a JsonObject, which appends them to the output string and takes care of braces and
 * commas. Plain text goes through String, which quotes it and drops it when empty; names, dates
 * and values that must appear even when empty are built as JSON first and go through Raw.
 * JsonString does the escaping for both ways.
 */
#include "qxdb/export/csl_json_writer.h"

#include <cstdio>

#include "qxdb/sources/labelled_layout.h"

namespace qxdb {
namespace {

const char* ItemType(const ExportRecord& record) {
  if (!record.labelled) return "document";
  switch (record.reference.type) {
    case ReferenceType::kJournalArticle:
      return "article-journal";
    case ReferenceType::kBook:
      return "book";
    case ReferenceType::kBookChapter:
      return "chapter";
    case ReferenceType::kConferencePaper:
      return "paper-conference";
    case ReferenceType::kThesis:
      return "thesis";
    case ReferenceType::kReport:
      return "report";
    case ReferenceType::kWebPage:
      return "webpage";
    case ReferenceType::kGeneric:
      break;
  }
  return "document";
}

// Writes the opening brace when constructed and the closing one when destroyed, so the object is
// complete only after its scope has ended. It holds a reference to the output string, which must
// outlive it.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += "  {"; }
  ~JsonObject() { out_ += "}"; }

  // The value is inserted unchanged and must be valid JSON already. The comma is written ahead of
  // each member but the first, so none is left hanging when later members are omitted.
  void Raw(const char* name, const std::string& json) {
    out_ += first_ ? "" : ",\n   ";
    first_ = false;
    out_ += JsonString(name) + ": " + json;
  }
  void String(const char* name, const std::string& value) {
    if (!value.empty()) Raw(name, JsonString(value));
  }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "Family, Given" as family and given names; any other name as it stands.
std::string NameList(const std::vector<ReferenceField>& names) {
  // Returns an empty string, not "[]", when no usable name remains, and the caller then leaves the
  // member out.
  std::string list;
  for (const ReferenceField& n : names) {
    if (n.text.empty() || n.text == kMoreNames) continue;
    list += list.empty() ? "[" : ", ";
    // The first comma divides the name: "Doe, Jane, Jr." gives the family "Doe" and the given
    // names "Jane, Jr.". With nothing behind the comma, only the family is written.
    const size_t comma = n.text.find(',');
    if (comma == std::string::npos) {
      list += "{\"literal\": " + JsonString(n.text) + "}";
    } else {
      list += "{\"family\": " + JsonString(Trimmed(n.text.substr(0, comma)));
      const std::string given = Trimmed(n.text.substr(comma + 1));
      if (!given.empty()) list += ", \"given\": " + JsonString(given);
      list += "}";
    }
  }
  return list.empty() ? list : list + "]";
}

// The limit of six digits keeps the value within the range of std::stoi, which throws on overflow.
bool IsNumber(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsIssn(const std::string& s) {
  return s.size() == 9 && s[4] == '-' && s.find_first_not_of("0123456789-Xx") == std::string::npos;
}

}  // namespace

std::string JsonString(const std::string& value) {
  std::string out = "\"";
  for (const char ch : value) {
    // UTF-8 bytes from 0x80 up are negative where char is signed and would then pass the test for
    // c < 0x20. As unsigned values they reach the output unchanged.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", c);
          out += hex;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string CslJsonRecord(const ExportRecord& record) {
  const Reference& r = record.reference;
  std::string out;
  {
    // The inner block makes o end, and so write its closing brace, before out is returned.
    JsonObject o(out);
    o.String("id", "qx" + record.id);
    o.String("type", ItemType(record));
    // Raw keeps the title in the object even when it is empty; String would drop it.
    o.Raw("title", JsonString(r.title.text));
    std::string keywords;
    const auto addKeyword = [&](const std::string& k) {
      if (k.empty()) return;
      if (!keywords.empty()) keywords += kNameSeparator;
      keywords += k;
    };
    if (record.labelled) {
      if (const std::string a = NameList(r.authors); !a.empty()) o.Raw("author", a);
      if (const std::string e = NameList(r.editors); !e.empty()) o.Raw("editor", e);
      // "1998" becomes a date part, while "1998/99" fails the test and is kept as a literal. Going
      // through a number also removes leading zeros, which JSON does not allow: "0800" is written
      // as 800.
      if (IsNumber(r.year.text)) {
        o.Raw("issued", "{\"date-parts\": [[" + std::to_string(std::stoi(r.year.text)) + "]]}");
      } else if (!r.year.text.empty()) {
        o.Raw("issued", "{\"literal\": " + JsonString(r.year.text) + "}");
      }
      o.String("container-title", r.journal.text);
      o.String("volume", r.volume.text);
      o.String("issue", r.issue.text);
      o.String("page", r.pages.text);
      o.String("publisher", r.publisher.text);
      o.String("publisher-place", r.place.text);
      o.String(IsIssn(r.isbnIssn.text) ? "ISSN" : "ISBN", r.isbnIssn.text);
      o.String("DOI", r.doi.text);
      o.String("URL", r.url.text);
      o.String("language", r.language);
      for (const SourceKeyword& k : r.keywords) addKeyword(k.text);
      o.String("keyword", keywords);
      o.String("abstract", r.abstract.text);
    } else {
      for (const std::string& k : record.keys) addKeyword(k);
      o.String("keyword", keywords);
    }
    std::string note;
    // The separator depends on the index and not on the text so far, so empty lines survive: ""
    // followed by "a" gives "\na".
    for (size_t i = 0; i < r.textLines.size(); ++i) {
      if (i > 0) note += '\n';
      note += r.textLines[i].text;
    }
    if (!r.textLines.empty()) o.Raw("note", JsonString(note));
    o.String("annote", record.status);
  }
  return out;
}

}  // namespace qxdb
