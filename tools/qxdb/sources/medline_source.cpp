#include "qxdb/sources/medline_source.h"

#include <cctype>

#include "qxdb/sources/tagged_lines.h"
#include "qxdb/sources/tagged_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kNoTitle[] = "without title (TI, BTI or CTI)";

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
  for (const auto& [name, type] : byName) {
    const std::string_view n(name);
    for (const std::string& t : types) {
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

  Status Read(const std::string& text) {
    std::string_view view;
    int number = 0;
    for (size_t at = 0; NextLine(text, at, view);) {
      if (Status st = Line(MedlineLine(view), ++number); !st.ok) return st;
    }
    if (Status st = EndRecord(); !st.ok) return st;
    if (!sawRecord_) {
      return reading_.Problem(1, "no record (no field line such as \"PMID- \")",
                              "files without records",
                              "no record (no field line such as \"PMID- \")");
    }
    return Ok();
  }

 private:
  Status Line(const TaggedLine& line, int number) {
    switch (line.kind) {
      case TaggedLineKind::kBlank:
        if (inRecord_) return EndRecord();
        ++reading_.outside().blank;
        return Ok();
      case TaggedLineKind::kField:
        if (inRecord_ && line.tag == "PMID") {
          if (Status st = EndRecord(); !st.ok) return st;
        }
        if (!inRecord_) Start(number);
        if (brokenAt_ == 0) {
          record_.fields.push_back({line.tag, number, {}});
          if (!line.value.empty()) record_.fields.back().lines.push_back({line.value, number});
        }
        return Ok();
      case TaggedLineKind::kContinuation:
        if (!inRecord_) return Outside(number);
        if (brokenAt_ == 0 && !line.value.empty()) {
          record_.fields.back().lines.push_back({line.value, number});
        }
        return Ok();
      case TaggedLineKind::kOther:
        if (!inRecord_) return Outside(number);
        if (brokenAt_ == 0) {
          if (reading_.strict()) return SourceError(reading_.file(), number, kBrokenLine);
          brokenAt_ = number;
        }
        return Ok();
    }
    return Ok();
  }

  static constexpr char kBrokenLine[] =
      "neither a field (\"TAG - value\") nor a continuation indented by blanks";

  void Start(int number) {
    record_ = TaggedRecord{};
    record_.line = number;
    inRecord_ = sawRecord_ = true;
    brokenAt_ = 0;
  }

  Status Outside(int number) {
    if (reading_.strict()) return SourceError(reading_.file(), number, "text outside a record");
    ++reading_.outside().other;
    return Ok();
  }

  Status EndRecord() {
    if (!inRecord_) return Ok();
    inRecord_ = false;
    if (brokenAt_ != 0) {
      return reading_.Skip(record_.line,
                           "line " + std::to_string(brokenAt_) + " is " + kBrokenLine);
    }
    Reference r;
    r.origin = {reading_.file(), record_.line};
    r.title = record_.TextOf({"TI", "BTI", "CTI"});
    if (r.title.text.empty()) return reading_.Skip(record_.line, kNoTitle);
    const bool ownTitle = record_.First("TI") != nullptr;
    r.authors = Names(record_, "FAU");
    if (r.authors.empty()) r.authors = Names(record_, "AU");
    for (ReferenceField& group : Names(record_, "CN")) r.authors.push_back(std::move(group));
    r.editors = Names(record_, "FED");
    if (r.editors.empty()) r.editors = Names(record_, "ED");
    for (const char* tag : {"DP", "DEP"}) {
      const ReferenceField date = record_.TextOf({tag});
      const std::string year = YearIn(date.text);
      if (!year.empty()) {
        r.year = {year, date.line};
        break;
      }
    }
    r.journal = record_.TextOf({"JT", "TA"});
    if (r.journal.text.empty() && ownTitle) r.journal = record_.TextOf({"BTI"});
    r.volume = record_.TextOf({"VI"});
    r.issue = record_.TextOf({"IP"});
    r.pages = record_.TextOf({"PG"});
    r.pages.text = FullPages(r.pages.text);
    r.publisher = record_.TextOf({"PB"});
    r.isbnIssn = record_.TextOf({"ISBN", "IS"});
    r.isbnIssn.text = WithoutMedium(r.isbnIssn.text);
    for (const char* tag : {"LID", "AID"}) {
      for (const TaggedField& f : record_.fields) {
        if (f.tag != tag || !r.doi.text.empty()) continue;
        const std::string joined = f.Joined();
        if (joined.find("[doi]") != std::string::npos) r.doi = {BareDoi(joined), f.line};
      }
    }
    r.abstract = record_.TextOf({"AB"});
    for (const TaggedField& f : record_.fields) {
      if (f.tag != "MH" && f.tag != "OT") continue;
      for (std::string& k : SplitItems(f.Joined(), ";")) {
        r.keywords.push_back({std::move(k), {reading_.file(), f.line}});
      }
    }
    r.language = record_.TextOf({"LA"}).text;
    r.type = TypeOf(record_, !r.journal.text.empty() && ownTitle);
    // A journal's PL is the country it appears in, not a place of publication.
    if (r.type != ReferenceType::kJournalArticle) r.place = record_.TextOf({"PL"});
    return reading_.Take(r);
  }

  TaggedReading reading_;
  TaggedRecord record_;
  bool inRecord_ = false;
  bool sawRecord_ = false;
  int brokenAt_ = 0;  // the first line of the record that is no field
};

}  // namespace

Status ReadMedlineSource(const std::string& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report) {
  MedlineReader reader(file, strict, take, report);
  return reader.Read(text);
}

bool IsMedlineMarkLine(const std::string& line) {
  const TaggedLine t = MedlineLine(line);
  return t.kind == TaggedLineKind::kField && t.tag.size() >= 3;
}

Status ReadMedlineFile(const std::string& text, const std::string& file,
                       const SourceOptions& options, const ReadDocumentSink& take,
                       SourceReport& report) {
  return ReadMedlineSource(
      text, file, options.strict,
      [&](Reference& r) {
        SourceDocument d = DocumentOfReference(r, options.fields);
        return take(d, r);
      },
      report);
}

}  // namespace qxdb
