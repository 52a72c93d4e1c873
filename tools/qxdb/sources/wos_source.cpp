/*
 * Turns tagged text into References, one record at a time, without holding the whole file's
 * records. Read drives it all: WosLine sorts a line into a kind, Line and Field update the open
 * record in current_, and EndRecord closes that record, maps its tags and hands the result to
 * reading_. reading_ also carries the strict setting and the counts of lines outside records. Any
 * Status that is not ok stops the loop at once and goes back to the caller.
 */
#include "qxdb/sources/wos_source.h"

#include "qxdb/sources/source_shape.h"
#include "qxdb/sources/tagged_lines.h"
#include "qxdb/sources/tagged_reading.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kBrokenLine[] =
    "neither a field (\"TAG value\") nor a continuation indented by blanks";
// Shared by both places that find ER missing: the end of the file in Read, and a PT or EF inside a
// record in Field.
constexpr char kNoEnd[] = "records not ended by ER";

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// DT decides before PT, and a chapter before anything else: DT "Article; Book Chapter" with PT "J"
// gives kBookChapter. "Book" has to be the whole text, so "Book Review" falls through and PT
// decides.
ReferenceType TypeOf(const TaggedRecord& record) {
  const std::string types = record.TextOf({"DT"}).text;
  if (Contains(types, "Book Chapter")) return ReferenceType::kBookChapter;
  if (Contains(types, "Proceedings Paper") || Contains(types, "Meeting Abstract")) {
    return ReferenceType::kConferencePaper;
  }
  if (types == "Book") return ReferenceType::kBook;
  const ReferenceField kind = record.TextOf({"PT"});
  // A PT that is not exactly one character long becomes a blank, which no case takes, so an empty
  // PT ends as kGeneric.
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
  // A tag that occurs more than once gives its lines in record order. An absent tag gives an empty
  // list, which EndRecord uses to turn from AF to AU.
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

  Status Read(SourceText& text) {
    std::string_view view;
    int number = 0;
    while (text.NextLine(view)) {
      // The count rises before the call, so the first line is 1, and blank lines count too.
      if (Status st = Line(WosLine(view), ++number); !st.ok) return st;
    }
    if (current_.open) {
      // The problem is raised before EndRecord, so when Problem returns a failure the unfinished
      // record never reaches the sink.
      if (Status st = reading_.Problem(current_.record.line, "record not ended by ER", kNoEnd,
                                       "record not ended by ER; it ends with the file");
          !st.ok) {
        return st;
      }
      if (Status st = EndRecord(); !st.ok) return st;
    }
    // Known only after the last line: a text of nothing but FN, VR and EF lines passes through the
    // loop without a complaint and is dealt with here.
    if (!current_.seen) {
      return NotOfTheFormat(reading_.counts(), reading_.strict(), 1,
                            "no record (no PT line); is it Web of Science?", text.Head());
    }
    return Ok();
  }

 private:
  Status Line(const TaggedLine& line, int number) {
    switch (line.kind) {
      case TaggedLineKind::kBlank:
        // A blank line inside a record neither ends it nor is counted.
        if (!current_.open) ++reading_.outside().blank;
        return Ok();
      case TaggedLineKind::kField:
        return Field(line, number);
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

  // Inside a record only PT, EF and ER are special; an FN or VR there is added like any other
  // field.
  Status Field(const TaggedLine& line, int number) {
    if (!current_.open) {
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
      // Any tag not handled above opens a record, not just PT. Control then goes on to AddField,
      // so the opening line is stored as well; TypeOf needs the PT value from it.
      current_.Start(number);
    } else if (line.tag == "PT" || line.tag == "EF") {
      if (Status st = reading_.Problem(number, line.tag + " inside a record; ER missing", kNoEnd,
                                       line.tag + " inside a record: the record of line " +
                                           std::to_string(current_.record.line) + " ends here");
          !st.ok) {
        return st;
      }
      if (Status st = EndRecord(); !st.ok) return st;
      return Field(line, number);
    } else if (line.tag == "ER") {
      return EndRecord();
    }
    current_.AddField(line, number);
    return Ok();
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
    // Cleared before anything can return, so a skipped record and a taken one both leave the
    // reader ready for the next.
    current_.open = false;
    // Lines count from 1, so 0 can stand for an unbroken record.
    if (current_.brokenAt != 0) {
      return reading_.Skip(current_.record.line, current_.BrokenReason(kBrokenLine));
    }
    Reference r;
    r.origin = {reading_.file(), current_.record.line};
    r.title = current_.record.TextOf({"TI"});
    r.authors = Items(current_.record, "AF");
    // AU is only a substitute: AF and AU name the same people, and taking both would list each
    // author twice.
    if (r.authors.empty()) r.authors = Items(current_.record, "AU");
    for (ReferenceField& group : Items(current_.record, "CA"))
      r.authors.push_back(std::move(group));
    r.editors = Items(current_.record, "BE");
    // The first tag that yields a year wins, and the year keeps the line of that tag. With
    // neither, r.year stays as it was constructed.
    for (const char* tag : {"PY", "EA"}) {
      const ReferenceField date = current_.record.TextOf({tag});
      const std::string year = YearIn(date.text);
      if (!year.empty()) {
        r.year = {year, date.line};
        break;
      }
    }
    r.journal = current_.record.TextOf({"SO", "SE"});
    r.volume = current_.record.TextOf({"VL"});
    r.issue = current_.record.TextOf({"IS"});
    const ReferenceField begin = current_.record.TextOf({"BP"});
    const ReferenceField end = current_.record.TextOf({"EP"});
    // BP 101 with EP 110 gives "101-110"; BP 7 with EP 7 gives "7". An EP without a BP is not
    // used, and AR is taken.
    if (!begin.text.empty()) {
      r.pages = begin;
      if (!end.text.empty() && end.text != begin.text) r.pages.text += "-" + end.text;
    } else {
      r.pages = current_.record.TextOf({"AR"});
    }
    r.publisher = current_.record.TextOf({"PU"});
    r.place = current_.record.TextOf({"PI"});
    r.isbnIssn = current_.record.TextOf({"SN", "EI", "BN"});
    for (const char* tag : {"DI", "D2"}) {
      const ReferenceField doi = current_.record.TextOf({tag});
      // A DI without a usable DOI does not block D2; the test is on the bare form, not on the tag
      // being present.
      if (!BareDoi(doi.text).empty()) {
        r.doi = {BareDoi(doi.text), doi.line};
        break;
      }
    }
    r.abstract = current_.record.TextOf({"AB"});
    r.keywords = KeywordsOfTags(current_.record, {"DE", "ID"}, reading_.file());
    r.language = current_.record.TextOf({"LA"}).text;
    r.type = TypeOf(current_.record);
    return reading_.Take(r);
  }

  TaggedReading reading_;
  TaggedRecordState current_;
  bool ended_ = false;  // EF seen
};

}  // namespace

Status ReadWosSource(SourceText& text, const std::string& file, bool strict,
                     const ReferenceSink& take, SourceReport& report) {
  WosReader reader(file, strict, take, report);
  return reader.Read(text);
}

Status ReadWosSource(const std::string& text, const std::string& file, bool strict,
                     const ReferenceSink& take, SourceReport& report) {
  // The other overload takes a non-const reference, so the SourceText needs a name; a temporary
  // would not bind.
  SourceText whole(text);
  return ReadWosSource(whole, file, strict, take, report);
}

bool IsWosMarkLine(const std::string& line) {
  const TaggedLine t = WosLine(line);
  if (t.kind != TaggedLineKind::kField) return false;
  // "VR  - x" is a RIS line.
  if (t.tag == "FN" || t.tag == "VR") return !t.value.empty() && t.value[0] != '-';
  // The length is that of the raw line: two for the tag, one blank, one letter. "PT J" passes,
  // while "PT J" with a further blank behind it does not.
  return t.tag == "PT" && t.value.size() == 1 && line.size() == 4;
}

}  // namespace qxdb
