/*
 * Turns one ExportRecord into the text of a BibTeX entry. BibtexRecord builds the entry from top
 * to bottom: the type and id first, then the fields of the labelled layout or, without it, only
 * the keys, and last the leftover lines and the status. Values pass through BibtexEscaped or, for
 * doi and url, Verbatim before Field puts braces around them, because Field itself escapes
 * nothing. No state is kept between calls.
 */
#include "qxdb/export/bibtex_writer.h"

#include "qxdb/sources/labelled_layout.h"

namespace qxdb {
namespace {

// The switch names each type and has no default, so a compiler that checks switches over enums can
// point out a new type that is not mapped here. kGeneric leaves the switch and ends as misc, like
// a record without the layout.
const char* EntryType(const ExportRecord& record) {
  if (!record.labelled) return "misc";
  switch (record.reference.type) {
    case ReferenceType::kJournalArticle:
      return "article";
    case ReferenceType::kBook:
      return "book";
    case ReferenceType::kBookChapter:
      return "incollection";
    case ReferenceType::kConferencePaper:
      return "inproceedings";
    case ReferenceType::kThesis:
      return "phdthesis";
    case ReferenceType::kReport:
      return "techreport";
    case ReferenceType::kWebPage:
      return "online";
    case ReferenceType::kGeneric:
      break;
  }
  return "misc";
}

// The value must come in escaped already, since an unpaired brace in it would upset the end of the
// field. An empty value writes nothing, so callers pass optional fields without testing them.
void Field(std::string& out, const char* name, const std::string& escaped) {
  if (escaped.empty()) return;
  out += "  ";
  out += name;
  out += " = {";
  out += escaped;
  out += "},\n";
}

std::string NameList(const std::vector<ReferenceField>& names) {
  std::string list;
  for (const ReferenceField& n : names) {
    if (n.text.empty()) continue;
    if (!list.empty()) list += " and ";
    // The mark for a shortened list becomes the bare word others, which BibTeX reads as "et al.".
    // A real name spelled "others" is braced by the next branch, so that it is not taken for that
    // mark.
    if (n.text == kMoreNames) {
      list += "others";
    } else if (n.text.find(" and ") != std::string::npos || n.text == "others") {
      list += "{" + BibtexEscaped(n.text) + "}";
    } else {
      list += BibtexEscaped(n.text);
    }
  }
  return list;
}

// "1234-5678" (with X as its check digit) is an ISSN; anything else an ISBN.
bool IsIssn(const std::string& s) {
  if (s.size() != 9 || s[4] != '-') return false;
  // Index 4 is the hyphen checked above. An X passes only at index 8, so "1234-567X" is accepted
  // and "12X4-5678" is not.
  for (size_t i = 0; i < 9; ++i) {
    if (i == 4) continue;
    const bool digit = s[i] >= '0' && s[i] <= '9';
    if (!digit && !(i == 8 && (s[i] == 'X' || s[i] == 'x'))) return false;
  }
  return true;
}

// DOIs and URLs are verbatim: only a brace, which would end the value, is
// written as its percent escape.
std::string Verbatim(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '{') {
      out += "%7B";
    } else if (c == '}') {
      out += "%7D";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& i : items) {
    if (!out.empty()) out += separator;
    out += i;
  }
  return out;
}

}  // namespace

std::string BibtexEscaped(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '{':
        out += "\\textbraceleft{}";
        break;
      case '}':
        out += "\\textbraceright{}";
        break;
      case '$':
      case '&':
      case '%':
      case '#':
      case '_':
        out += '\\';
        out += c;
        break;
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      case '`':
        out += "\\textasciigrave{}";
        break;
      // The empty group goes between two equal characters and keeps TeX from joining them. Each
      // one looks only at its successor, so "---" becomes "-{}-{}-" and a single hyphen stays as
      // it is.
      case '-':
      case '\'':
        out += c;
        // "--" would be a dash and "''" a closing quote.
        if (i + 1 < value.size() && value[i + 1] == c) out += "{}";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string BibtexRecord(const ExportRecord& record) {
  const Reference& r = record.reference;
  std::string out = "@";
  out += EntryType(record);
  out += "{qx" + record.id + ",\n";
  Field(out, "title", BibtexEscaped(r.title.text));
  std::vector<std::string> keywords;
  if (record.labelled) {
    Field(out, "author", NameList(r.authors));
    Field(out, "editor", NameList(r.editors));
    Field(out, "year", BibtexEscaped(r.year.text));
    const bool inBook =
        r.type == ReferenceType::kBookChapter || r.type == ReferenceType::kConferencePaper;
    Field(out, inBook ? "booktitle" : "journal", BibtexEscaped(r.journal.text));
    Field(out, "volume", BibtexEscaped(r.volume.text));
    Field(out, "number", BibtexEscaped(r.issue.text));
    std::string pages = r.pages.text;
    // A range's hyphen is BibTeX's double one.
    if (const size_t dash = pages.find('-');
        dash != std::string::npos && pages.find('-', dash + 1) == std::string::npos) {
      pages = BibtexEscaped(pages.substr(0, dash)) + "--" + BibtexEscaped(pages.substr(dash + 1));
    } else {
      pages = BibtexEscaped(pages);
    }
    Field(out, "pages", pages);
    Field(out, "publisher", BibtexEscaped(r.publisher.text));
    Field(out, "address", BibtexEscaped(r.place.text));
    Field(out, IsIssn(r.isbnIssn.text) ? "issn" : "isbn", BibtexEscaped(r.isbnIssn.text));
    Field(out, "doi", Verbatim(r.doi.text));
    Field(out, "url", Verbatim(r.url.text));
    Field(out, "language", BibtexEscaped(r.language));
    for (const SourceKeyword& k : r.keywords) keywords.push_back(BibtexEscaped(k.text));
    Field(out, "abstract", BibtexEscaped(r.abstract.text));
  } else {
    for (const std::string& k : record.keys) keywords.push_back(BibtexEscaped(k));
  }
  // Keywords split at ";" when one stands in the value, else at ",": a single
  // keyword with a comma gets a ";" behind it to stay whole.
  std::string keywordValue = Joined(keywords, "; ");
  if (keywords.size() == 1 && keywordValue.find(',') != std::string::npos) keywordValue += ";";
  Field(out, "keywords", keywordValue);
  std::vector<std::string> lines;
  for (const ReferenceField& l : r.textLines) lines.push_back(BibtexEscaped(l.text));
  // Field would drop an empty value, so the note is put together here and appears whenever the
  // record has a line at all.
  if (!lines.empty()) {
    out += "  note = {" + Joined(lines, "\n") + "},\n";
  }
  Field(out, "annote", BibtexEscaped(record.status));
  out += "}\n\n";
  return out;
}

}  // namespace qxdb
