/*
 * Reads RIS text line by line and hands on one reference for each usable record. SplitTagLine
 * tells tagged lines from others; RisReader gathers the tags between TY and ER in record_, and
 * Finish turns them into a Reference, passes it to the sink and counts it. An untagged line
 * continues the field before it inside a record and is only counted by kind outside. The functions
 * at the end wrap this reader for callers who want references, documents through a sink, or a list
 * of plain documents. An error status from the sink or from strict reading travels back through
 * Line and Read and ends the reading.
 */
#include "qxdb/sources/ris_source.h"

#include <cctype>
#include <map>
#include <set>

#include "qxdb/sources/html_entities.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_fields.h"
#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/stand_in_title.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The order is the order of preference. JF and T2 also stand among the journal tags, so Finish
// keeps the tag that gave the title from giving the journal as well.
constexpr const char* kTitleTags[] = {"TI", "T1", "ST", "CT", "BT", "T2", "JF"};
constexpr const char* kJournalTags[] = {"JO", "JF", "JA", "T2"};
constexpr const char* kYearTags[] = {"PY", "Y1", "DA"};
constexpr const char* kAbstractTags[] = {"AB", "N2"};
constexpr const char* kLanguageTags[] = {"LA"};
constexpr const char* kVolumeTags[] = {"VL"};
constexpr const char* kIssueTags[] = {"IS"};
constexpr const char* kPublisherTags[] = {"PB"};
constexpr const char* kPlaceTags[] = {"CY"};
constexpr const char* kDoiTags[] = {"DO"};
constexpr const char* kUrlTags[] = {"UR"};
constexpr const char* kIsbnIssnTags[] = {"SN"};
// A line of the document text as it stands, blanks and empty lines kept.
constexpr char kTextLineTag[] = "U1";

// The tags RIS defines; only these are taken when written with one blank.
const std::set<std::string>& KnownTags() {
  static const std::set<std::string> tags = {
      "TY", "A1", "A2", "A3", "A4", "AB", "AD", "AN", "AU", "AV", "BT", "C1", "C2", "C3",
      "C4", "C5", "C6", "C7", "C8", "CA", "CN", "CP", "CT", "CY", "DA", "DB", "DI", "DO",
      "DP", "ED", "EP", "ER", "ET", "ID", "IS", "J1", "J2", "JA", "JF", "JO", "KW", "L1",
      "L2", "L3", "L4", "LA", "LB", "LK", "M1", "M2", "M3", "N1", "N2", "NV", "OP", "PB",
      "PP", "PY", "RI", "RN", "RP", "SE", "SN", "SP", "ST", "T1", "T2", "T3", "TA", "TI",
      "TT", "U1", "U2", "U3", "U4", "U5", "UR", "VL", "VO", "Y1", "Y2"};
  return tags;
}

// The cast is needed because isupper is undefined for negative values, which bytes of UTF-8 text
// can be where char is signed.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsUpperOrDigit(char c) { return IsUpper(c) || std::isdigit(static_cast<unsigned char>(c)); }

// "XX  - value", or "XX - value" for a tag RIS defines: the tag, and the
// value in `value`, trimmed; `rest` is the value as it stands, behind the
// one blank after the dash.
bool SplitTagLine(const std::string& line, std::string& tag, std::string& value,
                  std::string& rest) {
  if (line.size() < 4 || !IsUpper(line[0]) || !IsUpperOrDigit(line[1])) return false;
  size_t blanks = 0;
  while (2 + blanks < line.size() && line[2 + blanks] == ' ') ++blanks;
  // In "TY  - JOUR" two blanks are counted, which puts the dash at index 4.
  const size_t dash = 2 + blanks;
  if (blanks == 0 || blanks > 3 || dash >= line.size() || line[dash] != '-') return false;
  // The dash must end the line or have a blank behind it, so text such as "AB -x" is not taken for
  // a tag.
  if (dash + 1 < line.size() && line[dash + 1] != ' ') return false;
  tag = line.substr(0, 2);
  // Two blanks are the regular form and let through any tag of the right shape. One or three
  // blanks are accepted only for a known tag, since ordinary text could look like that.
  if (blanks != 2 && KnownTags().count(tag) == 0) return false;
  // "ER  -" is 5 long with its dash at 4, so 6 would lie past the end and substr would throw; the
  // value is then empty.
  rest = dash + 2 <= line.size() ? line.substr(dash + 2) : "";
  value = Trim(rest);
  return true;
}

bool IsDigits(const std::string& s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

// A line outside the records, by what exporters put there.
size_t& OutsideKind(const std::string& trimmed, OutsideLines& lines) {
  // Must come first: the tests below call back() and read the first character, which an empty
  // string does not have.
  if (trimmed.empty()) return lines.blank;
  // Both "12" and "12." count as record numbers.
  if (IsDigits(trimmed) ||
      (trimmed.back() == '.' && IsDigits(trimmed.substr(0, trimmed.size() - 1)))) {
    return lines.recordNumbers;
  }
  // Links are tested before the header form, which "DOI:" would otherwise match as a capitalised
  // word before a colon.
  for (const char* link : {"http://", "https://", "www.", "doi:", "DOI:"}) {
    if (trimmed.rfind(link, 0) == 0) return lines.links;
  }
  const size_t colon = trimmed.find(':');
  // A header is a capital followed by letters and blanks up to a colon at index 1 to 29, as in
  // "Database: Name".
  if (colon != std::string::npos && colon > 0 && colon < 30 && IsUpper(trimmed[0])) {
    bool word = true;
    for (size_t i = 0; i < colon; ++i) {
      word = word && (std::isalpha(static_cast<unsigned char>(trimmed[i])) || trimmed[i] == ' ');
    }
    if (word) return lines.header;
  }
  return lines.other;
}

// What has been read of one record so far. Names, keywords and text lines may repeat and are
// lists; any other tag keeps its first value that is not empty.
struct RisRecord {
  std::string type;                              // the value of TY
  std::map<std::string, ReferenceField> fields;  // the first of each single-valued tag
  std::vector<ReferenceField> authors;
  std::vector<ReferenceField> editors;
  std::vector<SourceKeyword> keywords;
  std::vector<ReferenceField> textLines;
  int line = 0;
};

// Joins with a single blank, and adds none when either side is empty.
void Append(std::string& field, const std::string& more) {
  if (more.empty()) return;
  field += field.empty() ? more : " " + more;
}

// The first four digits in a row: "1999/05/12/", "May 2003", "c1987".
std::string YearOf(const std::string& value) {
  // Adding to i, rather than subtracting from the size, keeps values shorter than four characters
  // from wrapping round. For "c1987" the match comes at i = 1.
  for (size_t i = 0; i + 4 <= value.size(); ++i) {
    if (IsDigits(value.substr(i, 4))) return value.substr(i, 4);
  }
  return "";
}

// The kind of work by the RIS type names reference managers write.
ReferenceType RisType(const std::string& ty) {
  static const std::map<std::string, ReferenceType> types = {
      {"JOUR", ReferenceType::kJournalArticle},  {"JFULL", ReferenceType::kJournalArticle},
      {"EJOUR", ReferenceType::kJournalArticle}, {"MGZN", ReferenceType::kJournalArticle},
      {"NEWS", ReferenceType::kJournalArticle},  {"BOOK", ReferenceType::kBook},
      {"EBOOK", ReferenceType::kBook},           {"EDBOOK", ReferenceType::kBook},
      {"CHAP", ReferenceType::kBookChapter},     {"ECHAP", ReferenceType::kBookChapter},
      {"CONF", ReferenceType::kConferencePaper}, {"CPAPER", ReferenceType::kConferencePaper},
      {"THES", ReferenceType::kThesis},          {"RPRT", ReferenceType::kReport},
      {"ELEC", ReferenceType::kWebPage},         {"WEB", ReferenceType::kWebPage},
      {"BLOG", ReferenceType::kWebPage}};
  const auto it = types.find(ty);
  // A type not in the table, GEN among them, becomes kGeneric.
  return it == types.end() ? ReferenceType::kGeneric : it->second;
}

// Holds one record at a time. file_, take_ and report_ are references, so what they refer to must
// outlive the reader. inRecord_ says whether record_ is open; lastField_ and inKeywords_ say where
// an untagged line belongs.
class RisReader {
 public:
  RisReader(const std::string& file, bool strict, const ReferenceSink& take, SourceReport& report)
      : file_(file), strict_(strict), take_(take), report_(report) {
    // Counts() uses the last entry of the report, so no other file may be added to it while this
    // reader runs.
    report_.files.push_back({file, 0, {}});
  }

  Status Read(SourceText& text) {
    std::string_view view;
    for (int number = 1; text.NextLine(view); ++number) {
      line_.assign(view);
      if (Status st = Line(line_, number); !st.ok) return st;
    }
    // A record still open at the end of the file is kept: it brings a warning and is finished as
    // if ER had come. Strict reading returns the error instead.
    if (inRecord_) {
      if (Status st = Problem(record_.line, "record not ended by ER", "records not ended by ER",
                              "record not ended by ER; it ends with the file");
          !st.ok) {
        return st;
      }
      if (Status st = Finish(); !st.ok) return st;
    }
    if (!sawRecord_) {
      if (strict_) return SourceError(file_, 1, "no record (no TY line)");
      Counts().shape = "no TY line; is it RIS? " + ShapeOfText(text.Head());
    }
    return Ok();
  }

 private:
  FileReport& Counts() { return report_.files.back(); }

  // In strict mode the error; otherwise a warning of the given kind.
  Status Problem(int line, const std::string& error, const std::string& kind,
                 const std::string& warning) {
    if (strict_) return SourceError(file_, line, error);
    report_.warnings.Add(kind, file_ + ":" + std::to_string(line) + ": " + warning);
    return Ok();
  }

  Status Line(const std::string& line, int number) {
    std::string tag, value, rest;
    if (!SplitTagLine(line, tag, value, rest)) return Untagged(Trim(line), number);
    if (tag == "TY") {
      if (inRecord_) {
        if (Status st = Problem(number, "TY inside a record; ER missing", "records not ended by ER",
                                "TY inside a record: the record of line " +
                                    std::to_string(record_.line) + " ends here");
            !st.ok) {
          return st;
        }
        // The open record has to be handed on before record_ is cleared below, or its fields would
        // be lost.
        if (Status st = Finish(); !st.ok) return st;
      }
      record_ = RisRecord{};
      record_.type = value;
      record_.line = number;
      inRecord_ = sawRecord_ = true;
      // The pointer led into the old record_, whose strings have just been replaced.
      lastField_ = nullptr;
      inKeywords_ = false;
      return Ok();
    }
    if (!inRecord_) {
      return Problem(number, "tag " + tag + " outside a record", "tags outside records",
                     "tag " + tag + " outside a record (TY ... ER); line skipped");
    }
    // Cleared for each tagged line, so that text following an empty value or a repeated tag is
    // dropped and not added to an earlier field.
    lastField_ = nullptr;
    inKeywords_ = tag == "KW";
    if (tag == "ER") {
      inRecord_ = false;
      return Finish();
    }
    if (tag == "AU" || tag == "A1") {
      if (value.empty()) return Ok();
      record_.authors.push_back({value, number});
      // The address holds until the vector grows, and that takes another tagged line, which clears
      // the pointer first.
      lastField_ = &record_.authors.back().text;
    } else if (tag == "A2" || tag == "ED") {
      if (value.empty()) return Ok();
      record_.editors.push_back({value, number});
      lastField_ = &record_.editors.back().text;
    } else if (tag == kTextLineTag) {
      // Takes rest, not value, so that leading blanks and empty lines of the text survive.
      record_.textLines.push_back({rest, number});
      lastField_ = &record_.textLines.back().text;
    } else if (tag == "KW") {
      for (std::string& kw : SplitItemsKeepingReferences(value, ";")) {
        record_.keywords.push_back({std::move(kw), {file_, number}});
      }
    } else if (record_.fields.count(tag) == 0 && !value.empty()) {
      // The first value wins. Tags that Finish has no use for are stored too, because IsWholeText
      // must see them. A std::map does not move its elements, so the pointer taken next stays
      // good.
      record_.fields[tag] = {value, number};
      lastField_ = &record_.fields[tag].text;
    }
    return Ok();
  }

  Status Untagged(const std::string& more, int number) {
    if (!inRecord_) {
      // Even strict reading accepts blank lines between records.
      if (strict_ && !more.empty()) {
        return SourceError(file_, number, "text outside a record (TY ... ER)");
      }
      ++OutsideKind(more, Counts().outside);
      return Ok();
    }
    if (more.empty()) return Ok();
    if (inKeywords_) {
      std::vector<std::string> items = SplitItemsKeepingReferences(more, ";");
      for (size_t k = 0; k < items.size(); ++k) {
        // A line without a leading semicolon goes on with the keyword that was broken off: "heart;
        // blood" followed by "pressure; lung" gives "heart", "blood pressure" and "lung". With a
        // leading semicolon its first item is a new keyword.
        if (k == 0 && !record_.keywords.empty() && more.front() != ';') {
          Append(record_.keywords.back().text, items[0]);
        } else {
          record_.keywords.push_back({std::move(items[k]), {file_, number}});
        }
      }
    } else if (lastField_ != nullptr) {
      Append(*lastField_, more);
    }
    return Ok();
  }

  // The first of the tags that has a value, leaving out `except`.
  template <size_t N>
  const ReferenceField* First(const char* const (&tags)[N], const char* except = nullptr) {
    // The result points into record_.fields and is good only until the next record starts. It is
    // null when no tag has a value.
    for (const char* tag : tags) {
      if (except != nullptr && std::string(tag) == except) continue;
      auto it = record_.fields.find(tag);
      if (it != record_.fields.end() && !it->second.text.empty()) return &it->second;
    }
    return nullptr;
  }

  // SP and EP as "45-67"; SP alone may hold the range already.
  ReferenceField Pages() {
    const auto sp = record_.fields.find("SP");
    const auto ep = record_.fields.find("EP");
    const bool hasStart = sp != record_.fields.end();
    const bool hasEnd = ep != record_.fields.end();
    if (!hasStart && !hasEnd) return {};
    if (!hasEnd) return {PageRange(sp->second.text), sp->second.line};
    if (!hasStart) return {PageRange(ep->second.text), ep->second.line};
    const std::string start = PageRange(sp->second.text);
    const std::string end = PageRange(ep->second.text);
    // "45" and "67" give "45-67", while the same page in both gives just "45". The line is that of
    // SP.
    return {start == end ? start : start + "-" + end, sp->second.line};
  }

  // What qxdb export writes of a document: TY GEN, ID, TI, U1, KW, N1.
  bool IsWholeText() const {
    if (record_.type != "GEN" || !record_.authors.empty() || !record_.editors.empty()) return false;
    // KW, U1 and the name tags never reach fields, so they need no mention here. A single stored
    // tag beyond these three, such as PY, means the record is laid out field by field.
    for (const auto& [tag, field] : record_.fields) {
      if (tag != "ID" && tag != "TI" && tag != "N1") return false;
    }
    return record_.fields.count("TI") != 0;
  }

  // Builds the reference from copies of record_, so the sink may take it apart. It is called at
  // ER, at a TY that comes too early and at the end of the file.
  Status Finish() {
    Reference r;
    r.origin = {file_, record_.line};
    const ReferenceField* title = First(kTitleTags);
    if (title != nullptr) r.title = *title;
    const char* titleTag = nullptr;
    for (const char* tag : kTitleTags) {
      auto it = record_.fields.find(tag);
      // Comparing addresses finds the tag that First chose. With no title the pointer is null,
      // nothing matches, and the journal search leaves out no tag.
      if (it != record_.fields.end() && &it->second == title) titleTag = tag;
    }
    r.authors = record_.authors;
    for (const char* tag : kYearTags) {
      auto it = record_.fields.find(tag);
      if (it == record_.fields.end()) continue;
      // A tag without four digits in a row does not end the search: with PY "in press" and DA
      // "2003/05" the year is 2003, with the line of DA.
      const std::string year = YearOf(it->second.text);
      if (!year.empty()) {
        r.year = {year, it->second.line};
        break;
      }
    }
    if (const ReferenceField* j = First(kJournalTags, titleTag)) r.journal = *j;
    if (const ReferenceField* a = First(kAbstractTags)) r.abstract = *a;
    if (const ReferenceField* la = First(kLanguageTags)) r.language = la->text;
    r.type = RisType(record_.type);
    r.editors = record_.editors;
    const std::pair<const ReferenceField*, ReferenceField*> single[] = {
        {First(kVolumeTags), &r.volume},
        {First(kIssueTags), &r.issue},
        {First(kPublisherTags), &r.publisher},
        {First(kPlaceTags), &r.place},
        {First(kUrlTags), &r.url},
        {First(kIsbnIssnTags), &r.isbnIssn}};
    for (const auto& [from, to] : single) {
      if (from != nullptr) *to = *from;
    }
    if (const ReferenceField* doi = First(kDoiTags))
      r.doi = {DoiWithoutResolver(doi->text), doi->line};
    r.pages = Pages();
    r.wholeText = IsWholeText();
    r.keywords = record_.keywords;
    r.textLines = record_.textLines;
    DecodeReferenceEntities(r);
    if (r.title.text.empty()) {
      const auto note = record_.fields.find("N1");
      // The N1 note is offered as a further source for the title, as an empty field when the
      // record has none. If nothing serves, strict reading fails at the record's first line;
      // otherwise the record is reported as skipped and not counted.
      if (!GiveStandInTitle(r, note == record_.fields.end() ? ReferenceField{} : note->second)) {
        if (strict_)
          return SourceError(file_, record_.line, std::string("record ") + kNothingUsable);
        report_.Skip(file_, record_.line, kNothingUsable);
        return Ok();
      }
    }
    // Counted before the sink runs, so a record the sink answers with an error is in the count
    // too.
    ++Counts().records;
    return take_(r);
  }

  const std::string& file_;
  const bool strict_;
  const ReferenceSink& take_;
  SourceReport& report_;
  std::string line_;  // the line at hand
  RisRecord record_;
  bool inRecord_ = false;
  bool sawRecord_ = false;
  std::string* lastField_ = nullptr;  // where an untagged line continues
  bool inKeywords_ = false;           // an untagged line continues the last KW
};

}  // namespace

Status ReadRisReferences(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  RisReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadRisSource(const std::string& text, const std::string& file, bool strict,
                     std::vector<Reference>& references, SourceReport& report) {
  SourceText whole(text);
  return ReadRisReferences(
      whole, file, strict,
      [&](Reference& r) {
        // Moving is allowed because Finish does not use the reference after the sink returns.
        references.push_back(std::move(r));
        return Ok();
      },
      report);
}

bool IsRisMarkLine(const std::string& line) {
  const std::string t = Trim(line);
  // A looser test than SplitTagLine: after trimming, "TY " must start the line and the first dash
  // must stand at index 6 or before. "TY  - JOUR" has it at 4.
  return t.rfind("TY ", 0) == 0 && t.find('-') != std::string::npos && t.find('-') <= 6;
}

Status ReadRisFile(SourceText& text, const std::string& file, const SourceOptions& options,
                   const ReadDocumentSink& take, SourceReport& report) {
  return ReadRisReferences(
      text, file, options.strict,
      [&](Reference& r) {
        // The document is built from a const reference, so r is still whole when both go to the
        // sink.
        SourceDocument d = DocumentOfReference(r, options.fields);
        return take(d, r);
      },
      report);
}

Status ParseRisSource(const std::string& text, const std::string& file,
                      std::vector<SourceDocument>& documents) {
  std::vector<Reference> references;
  SourceReport report;
  // Reads strictly and collects the references first, so on an error the caller's documents are
  // left as they were.
  if (Status st = ReadRisSource(text, file, true, references, report); !st.ok) return st;
  TextFields plain;
  plain.layout = TextLayout::kPlain;
  for (const Reference& r : references) documents.push_back(DocumentOfReference(r, plain));
  return Ok();
}

}  // namespace qxdb
