#include "qxdb/sources/wos_source.h"

#include "qxdb/sources/tagged_lines.h"
#include "qxdb/sources/tagged_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kNoTitle[] = "without title (TI)";
constexpr char kBrokenLine[] =
    "neither a field (\"TAG value\") nor a continuation indented by blanks";
constexpr char kNoEnd[] = "records not ended by ER";

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

ReferenceType TypeOf(const TaggedRecord& record) {
  const std::string types = record.TextOf({"DT"}).text;
  if (Contains(types, "Book Chapter")) return ReferenceType::kBookChapter;
  if (Contains(types, "Proceedings Paper") || Contains(types, "Meeting Abstract")) {
    return ReferenceType::kConferencePaper;
  }
  if (types == "Book") return ReferenceType::kBook;
  const ReferenceField kind = record.TextOf({"PT"});
  switch (kind.text.size() == 1 ? kind.text[0] : ' ') {
    case 'J':
      return ReferenceType::kJournalArticle;
    case 'B':
    case 'S':
      return ReferenceType::kBook;
    case 'C':
      return ReferenceType::kConferencePaper;
    default:
      return ReferenceType::kGeneric;
  }
}

// Each line of the fields of a tag, an item each: the export writes one
// name per line (the other fields' lines are joined).
std::vector<ReferenceField> Items(const TaggedRecord& record, std::string_view tag) {
  std::vector<ReferenceField> items;
  for (const TaggedField& f : record.fields) {
    if (f.tag == tag) items.insert(items.end(), f.lines.begin(), f.lines.end());
  }
  return items;
}

class WosReader {
 public:
  WosReader(const std::string& file, bool strict, const ReferenceSink& take, SourceReport& report)
      : reading_(file, strict, take, report) {}

  Status Read(const std::string& text) {
    std::string_view view;
    int number = 0;
    for (size_t at = 0; NextLine(text, at, view);) {
      if (Status st = Line(WosLine(view), ++number); !st.ok) return st;
    }
    if (inRecord_) {
      if (Status st = reading_.Problem(record_.line, "record not ended by ER", kNoEnd,
                                       "record not ended by ER; it ends with the file");
          !st.ok) {
        return st;
      }
      if (Status st = EndRecord(); !st.ok) return st;
    }
    if (!sawRecord_) {
      return reading_.Problem(1, "no record (no PT line)", "files without records",
                              "no record (no PT line)");
    }
    return Ok();
  }

 private:
  Status Line(const TaggedLine& line, int number) {
    switch (line.kind) {
      case TaggedLineKind::kBlank:
        if (!inRecord_) ++reading_.outside().blank;
        return Ok();
      case TaggedLineKind::kField:
        return Field(line, number);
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

  Status Field(const TaggedLine& line, int number) {
    if (!inRecord_) {
      // The frame of the file: FN and VR before the records, EF behind.
      if (line.tag == "FN" || line.tag == "VR") {
        ++reading_.outside().header;
        return Ok();
      }
      if (line.tag == "EF") {
        ended_ = true;
        ++reading_.outside().header;
        return Ok();
      }
      if (line.tag == "ER") return Outside(number);
      Start(number);
    } else if (line.tag == "PT" || line.tag == "EF") {
      if (Status st = reading_.Problem(number, line.tag + " inside a record; ER missing", kNoEnd,
                                       line.tag + " inside a record: the record of line " +
                                           std::to_string(record_.line) + " ends here");
          !st.ok) {
        return st;
      }
      if (Status st = EndRecord(); !st.ok) return st;
      return Field(line, number);
    } else if (line.tag == "ER") {
      return EndRecord();
    }
    if (brokenAt_ == 0) {
      record_.fields.push_back({line.tag, number, {}});
      if (!line.value.empty()) record_.fields.back().lines.push_back({line.value, number});
    }
    return Ok();
  }

  void Start(int number) {
    record_ = TaggedRecord{};
    record_.line = number;
    inRecord_ = sawRecord_ = true;
    brokenAt_ = 0;
  }

  // Text outside records; behind EF the file has ended, and what follows is
  // no record either.
  Status Outside(int number) {
    if (reading_.strict() && !ended_) {
      return SourceError(reading_.file(), number, "text outside a record (PT ... ER)");
    }
    ++reading_.outside().other;
    return Ok();
  }

  Status EndRecord() {
    inRecord_ = false;
    if (brokenAt_ != 0) {
      return reading_.Skip(record_.line,
                           "line " + std::to_string(brokenAt_) + " is " + kBrokenLine);
    }
    Reference r;
    r.origin = {reading_.file(), record_.line};
    r.title = record_.TextOf({"TI"});
    if (r.title.text.empty()) return reading_.Skip(record_.line, kNoTitle);
    r.authors = Items(record_, "AF");
    if (r.authors.empty()) r.authors = Items(record_, "AU");
    for (ReferenceField& group : Items(record_, "CA")) r.authors.push_back(std::move(group));
    r.editors = Items(record_, "BE");
    for (const char* tag : {"PY", "EA"}) {
      const ReferenceField date = record_.TextOf({tag});
      const std::string year = YearIn(date.text);
      if (!year.empty()) {
        r.year = {year, date.line};
        break;
      }
    }
    r.journal = record_.TextOf({"SO", "SE"});
    r.volume = record_.TextOf({"VL"});
    r.issue = record_.TextOf({"IS"});
    const ReferenceField begin = record_.TextOf({"BP"});
    const ReferenceField end = record_.TextOf({"EP"});
    if (!begin.text.empty()) {
      r.pages = begin;
      if (!end.text.empty() && end.text != begin.text) r.pages.text += "-" + end.text;
    } else {
      r.pages = record_.TextOf({"AR"});
    }
    r.publisher = record_.TextOf({"PU"});
    r.place = record_.TextOf({"PI"});
    r.isbnIssn = record_.TextOf({"SN", "EI", "BN"});
    for (const char* tag : {"DI", "D2"}) {
      const ReferenceField doi = record_.TextOf({tag});
      if (!BareDoi(doi.text).empty()) {
        r.doi = {BareDoi(doi.text), doi.line};
        break;
      }
    }
    r.abstract = record_.TextOf({"AB"});
    for (const TaggedField& f : record_.fields) {
      if (f.tag != "DE" && f.tag != "ID") continue;
      for (std::string& k : SplitItems(f.Joined(), ";")) {
        r.keywords.push_back({std::move(k), {reading_.file(), f.line}});
      }
    }
    r.language = record_.TextOf({"LA"}).text;
    r.type = TypeOf(record_);
    return reading_.Take(r);
  }

  TaggedReading reading_;
  TaggedRecord record_;
  bool inRecord_ = false;
  bool sawRecord_ = false;
  bool ended_ = false;  // EF seen
  int brokenAt_ = 0;    // the first line of the record that is no field
};

}  // namespace

Status ReadWosSource(const std::string& text, const std::string& file, bool strict,
                     const ReferenceSink& take, SourceReport& report) {
  WosReader reader(file, strict, take, report);
  return reader.Read(text);
}

bool IsWosMarkLine(const std::string& line) {
  const TaggedLine t = WosLine(line);
  if (t.kind != TaggedLineKind::kField) return false;
  // "VR  - x" is a RIS line.
  if (t.tag == "FN" || t.tag == "VR") return !t.value.empty() && t.value[0] != '-';
  return t.tag == "PT" && t.value.size() == 1 && line.size() == 4;
}

Status ReadWosFile(const std::string& text, const std::string& file, const SourceOptions& options,
                   const ReadDocumentSink& take, SourceReport& report) {
  return ReadWosSource(
      text, file, options.strict,
      [&](Reference& r) {
        SourceDocument d = DocumentOfReference(r, options.fields);
        return take(d, r);
      },
      report);
}

}  // namespace qxdb
