/*
 * Turns tagged bibliography text into references, one record at a time. Read gives every line, as
 * MedlineLine classes it, to Line, which opens, fills or breaks the single record held in
 * current_. A blank line, a PMID line inside an open record or the end of the text calls
 * EndRecord, which maps the tags to a Reference and passes it to reading_, or skips a broken
 * record. An error status from any step ends the reading at once.
 */
#include "qxdb/sources/medline_source.h"

#include <cctype>

#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/tagged_lines.h"
#include "qxdb/sources/tagged_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// An empty string gives false, so "12-" is not taken for a page range. isdigit needs the cast,
// since a negative char is outside its domain.
bool IsDigits(const std::string& s) {
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return !s.empty();
}

// PubMed shortens the last page to the digits that change: "1123-45" is
// "1123-1145".
std::string FullPages(const std::string& pages) {
  const size_t dash = pages.find('-');
  if (dash == std::string::npos) return pages;
  const std::string first = pages.substr(0, dash);
  const std::string last = pages.substr(dash + 1);
  // Only a last page shorter than the first is filled up, which also keeps the subtraction below
  // from wrapping: "123-9" takes the first 3 - 1 = 2 digits, "12", and gives "123-129". Anything
  // else, such as "e12-5" or "1-3, 7", stays as it stands.
  if (!IsDigits(first) || !IsDigits(last) || last.size() >= first.size()) return pages;
  return first + "-" + first.substr(0, first.size() - last.size()) + last;
}

// "0028-0836 (Print)" gives "0028-0836".
std::string WithoutMedium(const std::string& number) {
  const size_t paren = number.find(" (");
  return paren == std::string::npos ? number : Trim(number.substr(0, paren));
}

// The publication types by their names in PubMed and ERIC, the more
// telling kinds first: a conference paper is also a journal article there,
// and an ERIC article is "Journal Articles" and "Reports - Research".
ReferenceType TypeOf(const TaggedRecord& record, bool hasJournal) {
  std::vector<std::string> types;
  for (const TaggedField& f : record.fields) {
    if (f.tag == "PT") types.push_back(f.Joined());
  }
  const std::pair<const char*, ReferenceType> byName[] = {
      {"Book Chapter", ReferenceType::kBookChapter},
      {"Book", ReferenceType::kBook},
      {"Books", ReferenceType::kBook},
      {"Congress", ReferenceType::kConferencePaper},
      {"Clinical Conference", ReferenceType::kConferencePaper},
      {"Consensus Development Conference", ReferenceType::kConferencePaper},
      {"Speeches/Meeting Papers", ReferenceType::kConferencePaper},
      {"Academic Dissertation", ReferenceType::kThesis},
      {"Dissertations/Theses", ReferenceType::kThesis},
      {"Journal Article", ReferenceType::kJournalArticle},
      {"Journal Articles", ReferenceType::kJournalArticle},
      {"Technical Report", ReferenceType::kReport},
      {"Reports", ReferenceType::kReport},  // ERIC: "Reports - Research"
  };
  // The table leads and the record's own order does not count: "Journal Article" followed by
  // "Congress" gives kConferencePaper.
  for (const auto& [name, type] : byName) {
    const std::string_view n(name);
    for (const std::string& t : types) {
      // A name must end where the type ends or before a blank or comma, so "Reports - Research"
      // matches "Reports", while "Books" does not match "Book" and has its own row. "Book Chapter"
      // does match "Book", which is why its row comes first.
      if (t.compare(0, n.size(), n) == 0 &&
          (t.size() == n.size() || t[n.size()] == ' ' || t[n.size()] == ',')) {
        return type;
      }
    }
  }
  return hasJournal ? ReferenceType::kJournalArticle : ReferenceType::kGeneric;
}

// The fields of one tag, a name each (a wrapped one joined).
std::vector<ReferenceField> Names(const TaggedRecord& record, std::string_view tag) {
  std::vector<ReferenceField> names;
  for (const TaggedField& f : record.fields) {
    if (f.tag == tag && !f.lines.empty()) names.push_back({f.Joined(), f.line});
  }
  return names;
}

class MedlineReader {
 public:
  MedlineReader(const std::string& file, bool strict, const ReferenceSink& take,
                SourceReport& report)
      : reading_(file, strict, take, report) {}

  Status Read(SourceText& text) {
    std::string_view view;
    int number = 0;
    while (text.NextLine(view)) {
      if (Status st = Line(MedlineLine(view), ++number); !st.ok) return st;
    }
    if (Status st = EndRecord(); !st.ok) return st;
    // EndRecord has cleared open by now, so seen is asked instead.
    if (!current_.seen) {
      return NotOfTheFormat(reading_.counts(), reading_.strict(), 1,
                            "no record (no field line such as \"PMID- \"); is it MEDLINE?",
                            text.Head());
    }
    return Ok();
  }

 private:
  Status Line(const TaggedLine& line, int number) {
    switch (line.kind) {
      case TaggedLineKind::kBlank:
        if (current_.open) return EndRecord();
        ++reading_.outside().blank;
        return Ok();
      case TaggedLineKind::kField:
        // The old record must end before open is tested below, or the new PMID would be added to
        // it.
        if (current_.open && line.tag == "PMID") {
          if (Status st = EndRecord(); !st.ok) return st;
        }
        // Any tag opens a record, not just PMID, so records without one are read too.
        if (!current_.open) current_.Start(number);
        current_.AddField(line, number);
        return Ok();
      case TaggedLineKind::kContinuation:
        if (!current_.open) return Outside(number);
        current_.Continue(line, number);
        return Ok();
      case TaggedLineKind::kOther:
        if (!current_.open) return Outside(number);
        return current_.Break(reading_, number, kBrokenLine);
    }
    return Ok();
  }

  static constexpr char kBrokenLine[] =
      "neither a field (\"TAG - value\") nor a continuation indented by blanks";

  Status Outside(int number) {
    if (reading_.strict()) return SourceError(reading_.file(), number, "text outside a record");
    ++reading_.outside().other;
    return Ok();
  }

  Status EndRecord() {
    if (!current_.open) return Ok();
    // Cleared before anything can return, so a skipped or failed record is closed as well and the
    // next field line starts a new one.
    current_.open = false;
    if (current_.brokenAt != 0) {
      return reading_.Skip(current_.record.line, current_.BrokenReason(kBrokenLine));
    }
    Reference r;
    r.origin = {reading_.file(), current_.record.line};
    r.title = current_.record.TextOf({"TI", "BTI", "CTI"});
    // BTI is the title of a book but the journal of a chapter. This keeps the two apart: without
    // TI, BTI has been used as the title above and must not come back as the journal.
    const bool ownTitle = current_.record.First("TI") != nullptr;
    r.authors = Names(current_.record, "FAU");
    // AU is read only when FAU gave no name at all; mixing the two would list people twice.
    if (r.authors.empty()) r.authors = Names(current_.record, "AU");
    for (ReferenceField& group : Names(current_.record, "CN"))
      r.authors.push_back(std::move(group));
    r.editors = Names(current_.record, "FED");
    if (r.editors.empty()) r.editors = Names(current_.record, "ED");
    // A DP without a year does not stop the search, and the line stored is that of the tag that
    // gave the year.
    for (const char* tag : {"DP", "DEP"}) {
      const ReferenceField date = current_.record.TextOf({tag});
      const std::string year = YearIn(date.text);
      if (!year.empty()) {
        r.year = {year, date.line};
        break;
      }
    }
    r.journal = current_.record.TextOf({"JT", "TA"});
    if (r.journal.text.empty() && ownTitle) r.journal = current_.record.TextOf({"BTI"});
    r.volume = current_.record.TextOf({"VI"});
    r.issue = current_.record.TextOf({"IP"});
    r.pages = current_.record.TextOf({"PG"});
    r.pages.text = FullPages(r.pages.text);
    r.publisher = current_.record.TextOf({"PB"});
    r.isbnIssn = current_.record.TextOf({"ISBN", "IS"});
    r.isbnIssn.text = WithoutMedium(r.isbnIssn.text);
    for (const char* tag : {"LID", "AID"}) {
      for (const TaggedField& f : current_.record.fields) {
        // The tag loop is outermost, so a marked LID wins over an AID that stands earlier in the
        // record; once doi is filled, the rest are passed over.
        if (f.tag != tag || !r.doi.text.empty()) continue;
        const std::string joined = f.Joined();
        if (joined.find("[doi]") != std::string::npos) r.doi = {BareDoi(joined), f.line};
      }
    }
    r.abstract = current_.record.TextOf({"AB"});
    r.keywords = KeywordsOfTags(current_.record, {"MH", "OT"}, reading_.file());
    r.language = current_.record.TextOf({"LA"}).text;
    // Must come after journal is filled and before place, which depends on the type.
    r.type = TypeOf(current_.record, !r.journal.text.empty() && ownTitle);
    // A journal's PL is the country it appears in, not a place of publication.
    if (r.type != ReferenceType::kJournalArticle) r.place = current_.record.TextOf({"PL"});
    return reading_.Take(r);
  }

  TaggedReading reading_;
  TaggedRecordState current_;
};

}  // namespace

Status ReadMedlineSource(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  // A new reader for each call, so no open record carries over from one file to the next.
  MedlineReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadMedlineSource(const std::string& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  SourceText whole(text);
  return ReadMedlineSource(whole, file, strict, take, report);
}

bool IsMedlineMarkLine(const std::string& line) {
  const TaggedLine t = MedlineLine(line);
  return t.kind == TaggedLineKind::kField && t.tag.size() >= 3;
}

}  // namespace qxdb
