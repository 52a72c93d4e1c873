/*
 * Reads a table whose first non-blank line names the columns and makes a Reference of each later
 * line. Header notes in at_ where each wanted tag stands, and Record fetches its values through
 * Field by way of at_, so columns may come in any order or be absent. The header must come before
 * any record, which haveHeader_ ensures. Lines that cannot be used are reported through reading_,
 * and a Status that is not ok ends the loop.
 */
#include "qxdb/sources/wos_tab_source.h"

#include <array>
#include <string_view>
#include <vector>

#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/structured_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The columns read, in the order of kColumnTags.
enum Column {
  kPt,
  kAu,
  kAf,
  kCa,
  kBe,
  kTi,
  kSo,
  kSe,
  kLa,
  kDt,
  kDe,
  kId,
  kAb,
  kPu,
  kPi,
  kSn,
  kEi,
  kBn,
  kPy,
  kVl,
  kIs,
  kBp,
  kEp,
  kAr,
  kDi,
  kD2,
  kEa,
  // Not a column but their number; it sizes kColumnTags and at_, so it has to stay last.
  kColumns
};
// A new column needs its tag at the same position here as in the enum. A forgotten one would still
// compile and leave an empty tag at the end.
constexpr std::array<std::string_view, kColumns> kColumnTags = {
    "PT", "AU", "AF", "CA", "BE", "TI", "SO", "SE", "LA", "DT", "DE", "ID", "AB", "PU",
    "PI", "SN", "EI", "BN", "PY", "VL", "IS", "BP", "EP", "AR", "DI", "D2", "EA"};

// As the largest size_t it is never below fields.size(), so Field needs no separate test for a
// column the header lacks.
constexpr size_t kNotInHeader = static_cast<size_t>(-1);

// The fields are views into line and last only as long as its text does. There is always one more
// field than there are tabs: "a", tab, tab, "b" gives "a", an empty field and "b", and an empty
// line gives one empty field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// The chapter test must precede the one for "Book", because "Book Chapter" begins with "Book" too.
// DT goes before PT: "Article; Book Chapter" with "J" is a chapter.
ReferenceType TypeOf(const std::string& documentType, const std::string& publicationType) {
  if (documentType.find("Book Chapter") != std::string::npos) return ReferenceType::kBookChapter;
  if (documentType.find("Proceedings Paper") != std::string::npos) {
    return ReferenceType::kConferencePaper;
  }
  if (documentType.rfind("Book", 0) == 0) return ReferenceType::kBook;
  if (publicationType == "J") return ReferenceType::kJournalArticle;
  if (publicationType == "B" || publicationType == "S") return ReferenceType::kBook;
  if (publicationType == "C") return ReferenceType::kConferencePaper;
  return ReferenceType::kGeneric;
}

class WosTabReader {
 public:
  WosTabReader(const std::string& file, bool strict, const ReferenceSink& take,
               SourceReport& report)
      : reading_(file, strict, take, report) {
    // The array starts out as zeros, and 0 is a real position, the first column; unfilled, every
    // absent tag would read that column.
    at_.fill(kNotInHeader);
  }

  Status Read(SourceText& text) {
    std::string_view line;
    int number = 0;
    while (text.NextLine(line)) {
      // Counted before blank lines are passed over, so that number stays the line's place in the
      // file.
      ++number;
      if (Trim(std::string(line)).empty()) {
        ++reading_.outside().blank;
        continue;
      }
      if (!haveHeader_) {
        // Only the first non-blank line is tested; if it is no header, nothing after it is read.
        if (!IsWosTabHeaderLine(std::string(line))) {
          return NotOfTheFormat(reading_.counts(), reading_.strict(), number,
                                "no header line of field tags (\"PT\", a tab, \"AU\" ...); is it "
                                "Web of Science's tab-delimited export?",
                                text.Head());
        }
        Header(line);
        continue;
      }
      if (Status st = Record(line, number); !st.ok) return st;
    }
    // A text that is empty or holds only blank lines also ends here, as Ok.
    return Ok();
  }

 private:
  void Header(std::string_view line) {
    haveHeader_ = true;
    const std::vector<std::string_view> tags = SplitTabs(line);
    for (size_t i = 0; i < tags.size(); ++i) {
      const std::string tag = Trim(std::string(tags[i]));
      for (size_t c = 0; c < kColumns; ++c) {
        // When the header repeats a tag, its first column counts. Tags not in kColumnTags match
        // nothing and are passed over.
        if (tag == kColumnTags[c] && at_[c] == kNotInHeader) at_[c] = i;
      }
    }
  }

  std::string_view Field(const std::vector<std::string_view>& fields, Column c) const {
    // One comparison covers both a column missing from the header and a line too short to reach
    // it; either way the value is empty.
    return at_[c] < fields.size() ? fields[at_[c]] : std::string_view();
  }

  // Appends, so Record can put the groups of CA behind the authors in the same list.
  void Names(std::vector<ReferenceField>& names, std::string_view value, int line) const {
    for (const std::string& name : SplitItems(ExportedText(value), ";")) {
      names.push_back({name, line});
    }
  }

  Status Record(std::string_view line, int number) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    // One field means no tab at all, so the columns cannot be told apart.
    if (fields.size() == 1) return reading_.Skip(number, "without a tab between its fields");
    Reference r;
    r.origin = {reading_.file(), number};
    const auto field = [&](Column c) { return Field(fields, c); };
    SetField(r.title, field(kTi), number);
    // One column or the other, never both, since they name the same people.
    Names(r.authors, field(kAf).empty() ? field(kAu) : field(kAf), number);
    Names(r.authors, field(kCa), number);
    Names(r.editors, field(kBe), number);
    std::string year = YearIn(ExportedText(field(kPy)));
    if (year.empty()) year = YearIn(ExportedText(field(kEa)));
    SetField(r.year, year, number);
    // SO has to be set before SE, which is only its substitute. The order carries the same
    // preference for BP before AR, SN before EI before BN, and DI before D2.
    SetField(r.journal, field(kSo), number);
    SetField(r.journal, field(kSe), number);
    SetField(r.volume, field(kVl), number);
    SetField(r.issue, field(kIs), number);
    const std::string first = ExportedText(field(kBp));
    const std::string last = ExportedText(field(kEp));
    // BP 101 with EP 110 gives "101-110", and BP alone gives "101". An EP without a BP gives an
    // empty text, which leaves the pages to AR.
    SetField(r.pages, first.empty() || last.empty() ? first : first + "-" + last, number);
    SetField(r.pages, field(kAr), number);
    SetField(r.publisher, field(kPu), number);
    SetField(r.place, field(kPi), number);
    for (Column c : {kSn, kEi, kBn}) SetField(r.isbnIssn, field(c), number);
    for (Column c : {kDi, kD2}) SetField(r.doi, DoiIn(ExportedText(field(c))), number);
    SetField(r.abstract, field(kAb), number);
    AddKeywords(r, std::string(field(kDe)), ";", number);
    AddKeywords(r, std::string(field(kId)), ";", number);
    r.language = ExportedText(field(kLa));
    r.type = TypeOf(ExportedText(field(kDt)), ExportedText(field(kPt)));
    return reading_.Take(r);
  }

  StructuredReading reading_;
  bool haveHeader_ = false;
  std::array<size_t, kColumns> at_{};  // the column of each field read, or kNotInHeader
};

}  // namespace

bool IsWosTabHeaderLine(const std::string& line) {
  const size_t from = line.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  // A line shorter than the tag just compares unequal. The second tab is required, so "PT", a tab
  // and "AU" alone are not taken for a header.
  return line.compare(from, 3, "PT\t") == 0 && line.find('\t', from + 3) != std::string::npos;
}

Status ReadWosTabSource(SourceText& text, const std::string& file, bool strict,
                        const ReferenceSink& take, SourceReport& report) {
  WosTabReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadWosTabSource(const std::string& text, const std::string& file, bool strict,
                        const ReferenceSink& take, SourceReport& report) {
  SourceText whole(text);
  return ReadWosTabSource(whole, file, strict, take, report);
}

}  // namespace qxdb
