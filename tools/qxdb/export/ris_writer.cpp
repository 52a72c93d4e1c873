/*
 * Builds RIS records as strings from two kinds of input: a database document, whose code page 437
 * text is converted here, and an ExportRecord, which is UTF-8 already and has its single fields
 * written only when it is labelled. Both end with ER and an empty line. Text lines are written
 * even when empty, so that their number and order survive, while catalogue fields without a value
 * leave no tag behind.
 */
#include "qxdb/export/ris_writer.h"

#include "documents/status_transitions.h"
#include "platform/cp437.h"
#include "qxdb/sources/labelled_layout.h"

namespace qxdb {

namespace {

// The value goes out unchecked, so the caller must pass one without a line end. An empty value
// still gives the tag and its dash.
void Field(std::string& out, const char* tag, const std::string& value) {
  out += tag;
  out += "  - ";
  out += value;
  out += '\n';
}

// A field of a record, which holds no line end: the tag only when it has a
// value.
void FieldIfAny(std::string& out, const char* tag, const std::string& value) {
  if (value.empty()) return;
  std::string one = value;
  for (char& c : one) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  Field(out, tag, one);
}

// A type without a case of its own, kGeneric among them, comes out as GEN.
const char* RisType(ReferenceType type) {
  switch (type) {
    case ReferenceType::kJournalArticle:
      return "JOUR";
    case ReferenceType::kBook:
      return "BOOK";
    case ReferenceType::kBookChapter:
      return "CHAP";
    case ReferenceType::kConferencePaper:
      return "CONF";
    case ReferenceType::kThesis:
      return "THES";
    case ReferenceType::kReport:
      return "RPRT";
    case ReferenceType::kWebPage:
      return "ELEC";
    case ReferenceType::kGeneric:
      break;
  }
  return "GEN";
}

void Names(std::string& out, const char* tag, const std::vector<ReferenceField>& names) {
  for (const ReferenceField& n : names) {
    FieldIfAny(out, tag, n.text == kMoreNames ? std::string("et al.") : n.text);
  }
}

// "45-67" as SP 45 and EP 67; anything else as SP alone.
void Pages(std::string& out, const std::string& pages) {
  // Only one hyphen with text on both sides splits. "45-" and "-67" fail the position tests and
  // "1-2-3" has a second hyphen, so each goes whole into SP.
  const size_t dash = pages.find('-');
  if (dash != std::string::npos && dash > 0 && dash + 1 < pages.size() &&
      pages.find('-', dash + 1) == std::string::npos) {
    FieldIfAny(out, "SP", pages.substr(0, dash));
    FieldIfAny(out, "EP", pages.substr(dash + 1));
    return;
  }
  FieldIfAny(out, "SP", pages);
}

}  // namespace

bool IsDeleted(const CurrentDocument& document) {
  return document.status == qx::kStatusDeleted || document.status == qx::kStatusAddedThenDeleted;
}

std::string RisRecordOf(const CurrentDocument& document, const std::vector<std::string>& keys) {
  const std::vector<std::string> lines = LinesOfText(document.text);
  std::string out;
  Field(out, "TY", "GEN");
  Field(out, "ID", std::to_string(document.number));
  Field(out, "TI", lines.empty() ? "" : qx::Cp437ToUtf8(lines[0]));
  for (size_t i = 1; i < lines.size(); ++i) Field(out, "U1", qx::Cp437ToUtf8(lines[i]));
  for (const std::string& key : keys) Field(out, "KW", qx::Cp437ToUtf8(key));
  if (IsDeleted(document)) {
    // The cast appends the status as its letter, so a document added and then deleted gives
    // "deleted (status I)".
    Field(out, "N1", std::string("deleted (status ") + static_cast<char>(document.status) + ")");
  }
  Field(out, "ER", "");
  out += '\n';
  return out;
}

std::string RisRecord(const ExportRecord& record) {
  const Reference& r = record.reference;
  std::string out;
  Field(out, "TY", record.labelled ? RisType(r.type) : "GEN");
  Field(out, "ID", record.id);
  Field(out, "TI", r.title.text);
  if (record.labelled) {
    Names(out, "AU", r.authors);
    Names(out, "A2", r.editors);
    FieldIfAny(out, "PY", r.year.text);
    FieldIfAny(out, "T2", r.journal.text);
    FieldIfAny(out, "VL", r.volume.text);
    FieldIfAny(out, "IS", r.issue.text);
    Pages(out, r.pages.text);
    FieldIfAny(out, "PB", r.publisher.text);
    FieldIfAny(out, "CY", r.place.text);
    FieldIfAny(out, "SN", r.isbnIssn.text);
    FieldIfAny(out, "DO", r.doi.text);
    FieldIfAny(out, "UR", r.url.text);
    FieldIfAny(out, "LA", r.language);
    for (const SourceKeyword& k : r.keywords) FieldIfAny(out, "KW", k.text);
    FieldIfAny(out, "AB", r.abstract.text);
  }
  // Written for both kinds of record: without the layout these are all lines behind the title,
  // with it only those the layout did not take up.
  for (const ReferenceField& l : r.textLines) Field(out, "U1", l.text);
  // A labelled record has its KW lines from its own keywords above; writing the keys as well would
  // give it a second set.
  if (!record.labelled) {
    for (const std::string& key : record.keys) Field(out, "KW", key);
  }
  FieldIfAny(out, "N1", record.status);
  Field(out, "ER", "");
  out += '\n';
  return out;
}

}  // namespace qxdb
