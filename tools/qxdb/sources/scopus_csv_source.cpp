/*
 * Turns a Scopus CSV export into references, reading it line by line and handing each finished
 * record on before the next is read. Read passes each line to Feed, which runs libcsv; its
 * callbacks collect the cells in fields_ and call Row at the end of a record. The first row goes
 * to Header, which fills at_, the map from known columns to positions. When that header has no
 * title column, the first record picks one of the standard orders instead. Record then builds a
 * Reference through at_, so the map must be settled before it runs.
 */
#include "qxdb/sources/scopus_csv_source.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>
#include <vector>

#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/structured_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The columns read, in the order of kColumnNames.
enum Column {
  kAuthors,
  kFullNames,
  kTitle,
  kYear,
  kSource,
  kVolume,
  kIssue,
  kArticleNumber,
  kPageStart,
  kPageEnd,
  kDoi,
  kLink,
  kAbstract,
  kAuthorKeywords,
  kIndexKeywords,
  kEditors,
  kPublisher,
  kIssn,
  kIsbn,
  kLanguage,
  kDocumentType,
  // Read only to test a guess at the column order; Record does not put it into the reference.
  kEid,
  // The number of columns above, which sizes both kColumnNames and at_; a new column goes before
  // it.
  kColumns
};
// Indexed by Column, so the two lists must change together. A name too many does not compile, but
// one too few leaves an empty name at the end, which an empty header cell would match.
constexpr std::array<std::string_view, kColumns> kColumnNames = {"Authors",
                                                                 "Author full names",
                                                                 "Title",
                                                                 "Year",
                                                                 "Source title",
                                                                 "Volume",
                                                                 "Issue",
                                                                 "Art. No.",
                                                                 "Page start",
                                                                 "Page end",
                                                                 "DOI",
                                                                 "Link",
                                                                 "Abstract",
                                                                 "Author Keywords",
                                                                 "Index Keywords",
                                                                 "Editors",
                                                                 "Publisher",
                                                                 "ISSN",
                                                                 "ISBN",
                                                                 "Language of Original Document",
                                                                 "Document Type",
                                                                 "EID"};

// The largest size_t, so that the one comparison in Field also turns away a column the header
// lacks.
constexpr size_t kNotInHeader = static_cast<size_t>(-1);

// Scopus's standard orders of columns: a head, then (in the full exports)
// as many funding columns as the records need, then a tail.
struct StandardOrder {
  // Columns counted from the first one of the row, starting at 0.
  std::span<const std::string_view> head;
  // Columns counted back from the end of the header, so their places hold however many funding
  // columns precede them. Empty for an order that is all head.
  std::span<const std::string_view> tail;
  // True lets the header have more columns than head and tail together; false wants exactly that
  // many.
  bool variableMiddle;
};

// 19 columns, with the year at index 4 and the EID at index 18.
constexpr std::string_view kCitationOrder[] = {"Authors",
                                               "Author full names",
                                               "Author(s) ID",
                                               "Title",
                                               "Year",
                                               "Source title",
                                               "Volume",
                                               "Issue",
                                               "Art. No.",
                                               "Page start",
                                               "Page end",
                                               "Cited by",
                                               "DOI",
                                               "Link",
                                               "Document Type",
                                               "Publication Stage",
                                               "Open Access",
                                               "Source",
                                               "EID"};
// 25 columns, with the year at index 4. Together with kFullTail a header needs at least 45.
constexpr std::string_view kFullHead[] = {"Authors",
                                          "Author full names",
                                          "Author(s) ID",
                                          "Title",
                                          "Year",
                                          "Source title",
                                          "Volume",
                                          "Issue",
                                          "Art. No.",
                                          "Page start",
                                          "Page end",
                                          "Page count",
                                          "Cited by",
                                          "DOI",
                                          "Link",
                                          "Affiliations",
                                          "Authors with affiliations",
                                          "Abstract",
                                          "Author Keywords",
                                          "Index Keywords",
                                          "Molecular Sequence Numbers",
                                          "Chemicals/CAS",
                                          "Tradenames",
                                          "Manufacturers",
                                          "Funding Details"};
constexpr std::string_view kFullTail[] = {"References",
                                          "Correspondence Address",
                                          "Editors",
                                          "Publisher",
                                          "Sponsors",
                                          "Conference name",
                                          "Conference date",
                                          "Conference location",
                                          "Conference code",
                                          "ISSN",
                                          "ISBN",
                                          "CODEN",
                                          "PubMed ID",
                                          "Language of Original Document",
                                          "Abbreviated Source Title",
                                          "Document Type",
                                          "Publication Stage",
                                          "Open Access",
                                          "Source",
                                          "EID"};
// 24 columns: it has no "Author full names", so the title and what follows stand one place earlier
// than in kFullHead, and the year is at index 3. That shift is what tells the two full layouts
// apart.
constexpr std::string_view kOlderHead[] = {"Authors",
                                           "Author(s) ID",
                                           "Title",
                                           "Year",
                                           "Source title",
                                           "Volume",
                                           "Issue",
                                           "Art. No.",
                                           "Page start",
                                           "Page end",
                                           "Page count",
                                           "Cited by",
                                           "DOI",
                                           "Link",
                                           "Affiliations",
                                           "Authors with affiliations",
                                           "Abstract",
                                           "Author Keywords",
                                           "Index Keywords",
                                           "Molecular Sequence Numbers",
                                           "Chemicals/CAS",
                                           "Tradenames",
                                           "Manufacturers",
                                           "Funding Details"};
// Differs from kFullTail in the order of "Sponsors" and "Publisher" and in "Access Type"; taking
// the wrong tail would read sponsors as the publisher.
constexpr std::string_view kOlderTail[] = {"References",
                                           "Correspondence Address",
                                           "Editors",
                                           "Sponsors",
                                           "Publisher",
                                           "Conference name",
                                           "Conference date",
                                           "Conference location",
                                           "Conference code",
                                           "ISSN",
                                           "ISBN",
                                           "CODEN",
                                           "PubMed ID",
                                           "Language of Original Document",
                                           "Abbreviated Source Title",
                                           "Document Type",
                                           "Publication Stage",
                                           "Access Type",
                                           "Source",
                                           "EID"};
// Tried from top to bottom, and the first that fits the column count and the first record is
// taken.
const StandardOrder kStandardOrders[] = {
    {kCitationOrder, {}, false},
    {kFullHead, kFullTail, true},
    {kOlderHead, kOlderTail, true},
};

// Compares whole names without regard to ASCII case. Names of different length are unequal, so
// "Title" does not match "Source title".
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Left in place, the mark would become part of the first column's name, and that column would not
// be found.
std::string WithoutByteOrderMark(std::string s) {
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

// With a count of 0 the empty string passes.
bool IsDigits(const std::string& s, size_t count) {
  if (s.size() != count) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "Family, Given (57193000001)": the name without its author id.
std::string WithoutAuthorId(std::string name) {
  // For "Lee, A (123)" the size is 12 and open is 6, so the 3 characters from index 8 are tested:
  // "123" is all digits and "Lee, A" remains. A name ending in "(ed.)" stays whole. The last " ("
  // is taken, so brackets earlier in the name do no harm.
  const size_t open = name.rfind(" (");
  if (open != std::string::npos && name.back() == ')' &&
      IsDigits(name.substr(open + 2, name.size() - open - 3), name.size() - open - 3)) {
    name.erase(open);
  }
  return name;
}

// "A.B." or "J.-P.": the initials of the older layout's "Family, I.".
bool IsInitials(const std::string& s) {
  // The final dot is required, so a plain family name such as "Li" is not taken for initials.
  if (s.empty() || s.back() != '.') return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) {
    // Bytes from 0x80 up belong to UTF-8 letters outside ASCII, so initials like "Ö." pass. A
    // blank does not, which keeps "Smith J." a name of its own.
    return c == '.' || c == '-' || c >= 0x80 || std::isalpha(c) != 0;
  });
}

ReferenceType TypeOf(const std::string& documentType) {
  static constexpr std::pair<std::string_view, ReferenceType> kTypes[] = {
      {"Article", ReferenceType::kJournalArticle},
      {"Review", ReferenceType::kJournalArticle},
      {"Letter", ReferenceType::kJournalArticle},
      {"Editorial", ReferenceType::kJournalArticle},
      {"Note", ReferenceType::kJournalArticle},
      {"Short Survey", ReferenceType::kJournalArticle},
      {"Conference Paper", ReferenceType::kConferencePaper},
      {"Conference Review", ReferenceType::kConferencePaper},
      {"Book Chapter", ReferenceType::kBookChapter},
      {"Book", ReferenceType::kBook},
  };
  for (const auto& [name, type] : kTypes) {
    // The whole name must match, so "Book" does not catch "Book Chapter" and the order of the
    // table does not matter.
    if (SameName(documentType, name)) return type;
  }
  // An empty, absent or unlisted document type ends here.
  return ReferenceType::kGeneric;
}

class ScopusCsvReader {
 public:
  ScopusCsvReader(const std::string& file, bool strict, const ReferenceSink& take,
                  SourceReport& report)
      : reading_(file, strict, take, report) {
    // The array starts as zeros, which would make every column read the first cell; each must be
    // marked absent before Header runs.
    at_.fill(kNotInHeader);
    csv_init(&parser_, CSV_STRICT);
  }
  ~ScopusCsvReader() { csv_free(&parser_); }
  // The parser owns a buffer that the destructor frees, so a copy would free it twice.
  ScopusCsvReader(const ScopusCsvReader&) = delete;
  ScopusCsvReader& operator=(const ScopusCsvReader&) = delete;

  // Feeds the parser a line at a time, so that each record is known by the
  // line it starts on.
  Status Read(SourceText& text) {
    std::string_view line;
    int number = 0;
    while (text.NextLine(line)) {
      ++number;
      // Only between records is a blank line skipped. While a record is open the line lies inside
      // a quoted field and must reach the parser as part of its text.
      if (rowLine_ == 0 && Trim(std::string(line)).empty()) {
        ++reading_.outside().blank;
        continue;
      }
      if (Status st = Feed(line, number); !st.ok) return st;
    }
    if (rowLine_ != 0) {
      // Every line was fed with its end: a record still open is inside a
      // quoted field that the file never closes.
      fields_.clear();
      // Saved before the reset, as the message names the line where the open record starts, not
      // the last line of the file.
      const int line = rowLine_;
      rowLine_ = 0;
      if (Status st = reading_.Skip(line,
                                    "with a quoted field not closed before the end of "
                                    "the file");
          !st.ok) {
        return st;
      }
    }
    // Reached when no row was completed, as with an empty file.
    if (!haveHeader_) {
      return NotOfTheFormat(reading_.counts(), reading_.strict(), 1,
                            "no header line; is it a Scopus CSV export?", text.Head());
    }
    // Rows would have chosen a standard order of the columns or failed.
    if (!orderKnown_) {
      // Only a header that has no title column and no completed row behind it gets here.
      return NotOfTheFormat(reading_.counts(), reading_.strict(), headerLine_,
                            "the header names no \"Title\" column; is it a Scopus CSV export?",
                            text.Head());
    }
    return Ok();
  }

 private:
  // Strict RFC 4180: a quote inside an unquoted field, or text behind a
  // closing quote, breaks the record. It is skipped, and when it began on an
  // earlier line (a quote left open), this line is read again as the start
  // of the next record.
  Status Feed(std::string_view line, int number) {
    piece_.assign(line);
    // The line end closes an unquoted field and its row, so RowEnded runs within this csv_parse
    // call. Inside open quotes it becomes part of the field, and the record stays open for the
    // next line.
    piece_ += '\n';
    // Two attempts are enough: the second starts a new record on this very line, so if it breaks
    // too, broken equals number and the line is given up.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Set before parsing, since RowEnded takes the record's line from it. A record continued
      // from an earlier line keeps its first line.
      if (rowLine_ == 0) rowLine_ = number;
      if (csv_parse(&parser_, piece_.data(), piece_.size(), FieldEnded, RowEnded, this) ==
          piece_.size()) {
        // A complete parse may still have met an error in Row, which the callbacks can only leave
        // in status_.
        return status_;
      }
      if (!status_.ok) return status_;
      // Another failure, such as a lack of memory, is no fault of the record, so it ends the
      // reading even when not strict.
      if (csv_error(&parser_) != CSV_EPARSE) {
        return SourceError(reading_.file(), number, csv_strerror(csv_error(&parser_)));
      }
      const int broken = rowLine_;
      fields_.clear();
      rowLine_ = 0;
      // A parser that failed still holds the half-read field, which would run into the next
      // record. It is freed first because csv_init forgets the old buffer.
      csv_free(&parser_);
      csv_init(&parser_, CSV_STRICT);
      const std::string where = broken == number ? "" : " (at line " + std::to_string(number) + ")";
      if (Status st = reading_.Skip(broken,
                                    "with a quote inside a field or text behind a closing "
                                    "quote" +
                                        where);
          !st.ok) {
        return st;
      }
      // The record began on this line, so reading it again would break at the same place.
      if (broken == number) return Ok();
    }
    return Ok();
  }

  // Called by libcsv with this reader as data. The bytes lie in the parser's own buffer, which the
  // next field overwrites, so they are copied.
  static void FieldEnded(void* s, size_t len, void* data) {
    auto* self = static_cast<ScopusCsvReader*>(data);
    self->fields_.emplace_back(static_cast<const char*>(s), s == nullptr ? 0 : len);
  }
  static void RowEnded(int, void* data) {
    auto* self = static_cast<ScopusCsvReader*>(data);
    const int line = self->rowLine_;
    // Marks the state between records before Row runs; Read and Feed rely on 0 to know that no
    // record is open.
    self->rowLine_ = 0;
    // A C callback cannot stop the parser by its result, so the first error is kept and later rows
    // are passed over.
    if (self->status_.ok) self->status_ = self->Row(line);
    self->fields_.clear();
  }

  Status Row(int line) {
    if (!haveHeader_) return Header(line);
    // Runs for the first completed record only: it either settles the order or fails, and a
    // failure ends the reading. That same record is then read as data.
    if (!orderKnown_) {
      if (Status st = ChooseStandardOrder(line); !st.ok) return st;
    }
    return Record(line);
  }

  Status Header(int line) {
    haveHeader_ = true;
    headerLine_ = line;
    if (!fields_.empty()) fields_[0] = WithoutByteOrderMark(fields_[0]);
    for (size_t i = 0; i < fields_.size(); ++i) Name(Trim(fields_[i]), i);
    // The title alone decides. A header that names "DOI" but no "Title" still counts as unknown.
    orderKnown_ = at_[kTitle] != kNotInHeader;
    headerColumns_ = fields_.size();
    return Ok();
  }

  void Name(const std::string& name, size_t column) {
    for (size_t c = 0; c < kColumns; ++c) {
      // When a name occurs twice in the header, the first column keeps it.
      if (SameName(name, kColumnNames[c]) && at_[c] == kNotInHeader) at_[c] = column;
    }
  }

  // The header names no column known: the first record decides which
  // standard order its columns stand in.
  Status ChooseStandardOrder(int line) {
    for (const StandardOrder& order : kStandardOrders) {
      const size_t fixed = order.head.size() + order.tail.size();
      // A header of 46 columns passes for both full layouts (at least 45 and 44), so the count
      // alone cannot decide and the record is tested below.
      if (order.variableMiddle ? headerColumns_ < fixed : headerColumns_ != fixed) continue;
      // Drops what the header or the order tried before has set; since Name keeps the first place
      // found, old places would otherwise win.
      at_.fill(kNotInHeader);
      for (size_t i = 0; i < order.head.size(); ++i) Name(std::string(order.head[i]), i);
      // With 50 columns and a tail of 20 the tail starts at index 30, which leaves 25 to 29 to the
      // extra funding columns of the current full layout.
      const size_t tailFrom = headerColumns_ - order.tail.size();
      for (size_t i = 0; i < order.tail.size(); ++i) {
        Name(std::string(order.tail[i]), tailFrom + i);
      }
      const std::string year = Trim(std::string(Field(kYear)));
      const std::string eid = Trim(std::string(Field(kEid)));
      // In an older export the place of the year in the current layout holds the source title, so
      // the four digits fail and the older order is tried next. An order that names no EID would
      // be judged by the year alone.
      if (IsDigits(year, 4) && (at_[kEid] == kNotInHeader || eid.rfind("2-s2.0-", 0) == 0)) {
        orderKnown_ = true;
        return Ok();
      }
    }
    // Fails even when not strict, because without known places every record would be read from the
    // wrong columns.
    return SourceError(reading_.file(), headerLine_,
                       "the header names no \"Title\" column, and the " +
                           std::to_string(headerColumns_) + " columns (record at line " +
                           std::to_string(line) +
                           ") stand in no standard order of Scopus's CSV export");
  }

  std::string_view Field(Column c) const {
    // One test covers a column not in the header and a row shorter than the header; both read as
    // empty. The view points into fields_ and ends with the record.
    return at_[c] < fields_.size() ? std::string_view(fields_[at_[c]]) : std::string_view();
  }
  std::string Text(Column c) const { return ExportedText(Field(c)); }

  void Authors(Reference& r, int line) const {
    // The full names win when there are any, and "Authors" is then not read at all, so nobody is
    // listed twice.
    const std::string full = Text(kFullNames);
    if (!full.empty()) {
      for (const std::string& name : SplitItems(full, ";")) {
        r.authors.push_back({WithoutAuthorId(name), line});
      }
      return;
    }
    const std::string authors = Text(kAuthors);
    if (authors.empty() || authors.front() == '[') return;  // "[No author name available]"
    // A semicolon tells the current layout, where a comma does not separate authors. A single
    // author has none and goes through the comma split below.
    if (authors.find(';') != std::string::npos) {
      for (const std::string& name : SplitItems(authors, ";")) r.authors.push_back({name, line});
      return;
    }
    // The older layout: "Family, I., Family, I.": initials join the name before.
    for (const std::string& part : SplitItems(authors, ",")) {
      // "Smith, J., Jones, K.-P." gives the parts "Smith", "J.", "Jones" and "K.-P.", joined to
      // "Smith, J." and "Jones, K.-P.". A name that already has its comma takes no more, and
      // initials with no name before them stand as an author.
      if (IsInitials(part) && !r.authors.empty() &&
          r.authors.back().text.find(',') == std::string::npos) {
        r.authors.back().text += ", " + part;
      } else {
        r.authors.push_back({part, line});
      }
    }
  }

  // Builds one reference from fields_. Each field gets the line the record starts on, even when a
  // quoted cell above it spans several lines. Where two columns feed one field, the preferred one
  // is set first: pages before the article number, ISSN before ISBN.
  Status Record(int line) {
    Reference r;
    r.origin = {reading_.file(), line};
    const auto set = [&](ReferenceField& f, Column c) { SetField(f, Text(c), line); };
    set(r.title, kTitle);
    if (!r.title.text.empty() && r.title.text.front() == '[')
      r.title = {};  // "[No title available]"
    Authors(r, line);
    SetField(r.year, YearIn(Text(kYear)), line);
    set(r.journal, kSource);
    set(r.volume, kVolume);
    set(r.issue, kIssue);
    const std::string first = Text(kPageStart);
    const std::string last = Text(kPageEnd);
    // "45" and "67" give "45-67", and a first page alone gives "45". A last page alone gives
    // nothing, which leaves the field to the article number.
    SetField(r.pages, first.empty() || last.empty() ? first : first + "-" + last, line);
    set(r.pages, kArticleNumber);
    SetField(r.doi, DoiIn(Text(kDoi)), line);
    set(r.url, kLink);
    const std::string abstract = Text(kAbstract);
    // Tested as a prefix, so the placeholder counts as no abstract even with more text behind it.
    if (abstract.rfind("[No abstract available]", 0) != 0) SetField(r.abstract, abstract, line);
    for (const std::string& editor : SplitItems(Text(kEditors), ";")) {
      r.editors.push_back({editor, line});
    }
    set(r.publisher, kPublisher);
    set(r.isbnIssn, kIssn);
    set(r.isbnIssn, kIsbn);
    // Author keywords go in before the index keywords, and both lists end up in the same field.
    AddKeywords(r, Text(kAuthorKeywords), ";", line);
    AddKeywords(r, Text(kIndexKeywords), ";", line);
    r.language = Text(kLanguage);
    r.type = TypeOf(Text(kDocumentType));
    // A missing title is not checked here; the reference is handed over as it is.
    return reading_.Take(r);
  }

  StructuredReading reading_;
  // Keeps its state from one Feed call to the next, which is how a quoted field can span lines.
  csv_parser parser_{};
  // Carries an error from Row out of the libcsv callbacks to Feed.
  Status status_;
  std::string piece_;                // the line fed to the parser, with its end
  std::vector<std::string> fields_;  // of the record being read
  int rowLine_ = 0;                  // where the record being read starts; 0 between records
  bool haveHeader_ = false;
  int headerLine_ = 0;
  // The header's width, not that of a record: the tail of a standard order is placed by it, so
  // extra cells in a record do not shift the columns.
  size_t headerColumns_ = 0;
  bool orderKnown_ = false;
  std::array<size_t, kColumns> at_{};  // the column of each field read, or kNotInHeader
};

}  // namespace

bool IsScopusCsvHeaderLine(const std::string& line) {
  // Skips a UTF-8 byte order mark, so that the name is compared from its first letter.
  const size_t from = line.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const bool authorsFirst =
      line.compare(from, 8, "Authors,") == 0 || line.compare(from, 10, "\"Authors\",") == 0;
  // The comma on both sides keeps "Source title" from matching, and it also means the title cannot
  // be the last column. Unlike SameName this test minds case, and a header in another language
  // does not pass it.
  return authorsFirst && (line.find(",Title,") != std::string::npos ||
                          line.find(",\"Title\",") != std::string::npos);
}

Status ReadScopusCsvSource(SourceText& text, const std::string& file, bool strict,
                           const ReferenceSink& take, SourceReport& report) {
  // A reader serves one file: its column map and parser state start fresh here and end with the
  // call.
  ScopusCsvReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadScopusCsvSource(const std::string& text, const std::string& file, bool strict,
                           const ReferenceSink& take, SourceReport& report) {
  // Wraps the whole text so that both overloads share one path; whole is not const, which selects
  // the SourceText overload.
  SourceText whole(text);
  return ReadScopusCsvSource(whole, file, strict, take, report);
}

}  // namespace qxdb
