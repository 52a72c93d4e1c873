/*
 * Reads RIS text line by line into one record that is reused, and turns it into a document when
 * its ER line comes. Tagged lines set or extend a field of the record and note where an untagged
 * line would continue; a TY line starts the record afresh. Structural errors end the reading at
 * once, and documents finished before the error stay in the caller's vector.
 */
#include "qxdb/ris_source.h"

#include <cctype>

#include "qxdb/text_lines.h"

namespace qxdb {
namespace {

struct RisRecord {
  std::string title, year, journal, abstract;
  std::vector<std::string> authors;
  std::vector<SourceKeyword> keywords;
  int line = 0;
};

// "XX  - value": the tag, and the value in `value`.
bool SplitTagLine(const std::string& line, std::string& tag, std::string& value) {
  // Five characters are enough, so a line with an empty value such as "ER  -" still counts as
  // tagged.
  if (line.size() < 5 || line.compare(2, 3, "  -") != 0) return false;
  if (!std::isupper(static_cast<unsigned char>(line[0])) ||
      !std::isalnum(static_cast<unsigned char>(line[1]))) {
    return false;
  }
  tag = line.substr(0, 2);
  value = Trim(line.substr(5));
  return true;
}

// Joins the parts of a field that spans several lines with one blank; an empty part adds nothing,
// so no stray blank appears.
void Append(std::string& field, const std::string& more) {
  if (more.empty()) return;
  field += field.empty() ? more : " " + more;
}

// Year of a PY value such as "1999/05/12/".
std::string YearOf(const std::string& value) { return Trim(value.substr(0, value.find('/'))); }

SourceDocument ToDocument(const RisRecord& r, const std::string& file) {
  SourceDocument d;
  d.title = r.title;
  d.origin = {file, r.line};
  std::string authors;
  for (const std::string& a : r.authors) authors += authors.empty() ? a : "; " + a;
  if (!authors.empty()) d.lines.push_back(authors);
  // The separator is written only between two parts that exist: a record without a year gives the
  // journal alone, with no leading comma.
  std::string source = r.year;
  if (!r.journal.empty()) source += source.empty() ? r.journal : ", " + r.journal;
  if (!source.empty()) d.lines.push_back(source);
  for (std::string& l : WrapWords(r.abstract, kRisAbstractWidth)) d.lines.push_back(std::move(l));
  d.keywords = r.keywords;
  return d;
}

}  // namespace

Status ParseRisSource(const std::string& text, const std::string& file,
                      std::vector<SourceDocument>& documents) {
  const std::vector<std::string> lines = SplitLines(text);
  RisRecord record;
  bool inRecord = false;
  // Points into record, at times at an element of its authors vector. It is therefore cleared at
  // each tagged line, before a further author can make the vector reallocate and leave it
  // dangling.
  std::string* lastField = nullptr;  // where an untagged line continues
  bool inKeywords = false;           // an untagged line continues the last KW
  const size_t firstOfFile = documents.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    std::string tag, value;
    if (!SplitTagLine(lines[i], tag, value)) {
      const std::string more = Trim(lines[i]);
      if (more.empty()) continue;
      if (!inRecord) return SourceError(file, number, "text outside a record (TY ... ER)");
      if (inKeywords) {
        std::vector<std::string> items = SplitItems(more, ";");
        for (size_t k = 0; k < items.size(); ++k) {
          // Only the first item continues the last keyword, the others are new: "KW  - rail;
          // steam" followed by "engines; bridge" gives "rail", "steam engines" and "bridge".
          if (k == 0 && !record.keywords.empty()) {
            Append(record.keywords.back().text, items[0]);
          } else {
            record.keywords.push_back({std::move(items[k]), {file, number}});
          }
        }
      } else if (lastField != nullptr) {
        Append(*lastField, more);
      }
      continue;
    }
    if (tag == "TY") {
      if (inRecord) return SourceError(file, number, "TY inside a record; ER missing");
      // Clears what the record before left behind, since ER only marks it as closed.
      record = RisRecord{};
      record.line = number;
      inRecord = true;
      lastField = nullptr;
      inKeywords = false;
      continue;
    }
    if (!inRecord) return SourceError(file, number, "tag " + tag + " outside a record");
    // From here on the line decides anew what an untagged line after it continues; tags that set
    // neither variable leave nothing to continue.
    lastField = nullptr;
    inKeywords = tag == "KW";
    if (tag == "ER") {
      if (Trim(record.title).empty()) {
        // Reported at the TY line, because a missing title has no line of its own.
        return SourceError(file, record.line, "record without title (TI or T1)");
      }
      documents.push_back(ToDocument(record, file));
      inRecord = false;
    } else if (tag == "TI" || tag == "T1") {
      // Further title lines in the record are joined to the first, whereas a second year replaces
      // the one before.
      Append(record.title, value);
      lastField = &record.title;
    } else if (tag == "AU" || tag == "A1") {
      record.authors.push_back(value);
      lastField = &record.authors.back();
    } else if (tag == "PY" || tag == "Y1") {
      record.year = YearOf(value);
    } else if (tag == "JO" || tag == "T2") {
      Append(record.journal, value);
      lastField = &record.journal;
    } else if (tag == "AB" || tag == "N2") {
      Append(record.abstract, value);
      lastField = &record.abstract;
    } else if (tag == "KW") {
      for (std::string& kw : SplitItems(value, ";")) {
        record.keywords.push_back({std::move(kw), {file, number}});
      }
    }
  }
  if (inRecord) return SourceError(file, record.line, "record not ended by ER");
  if (documents.size() == firstOfFile) return SourceError(file, 1, "no record (no TY line)");
  return Ok();
}

}  // namespace qxdb
