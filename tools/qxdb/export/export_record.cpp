#include "qxdb/export/export_record.h"

#include "qxdb/export/bibtex_writer.h"
#include "qxdb/export/csl_json_writer.h"
#include "qxdb/export/ris_writer.h"
#include "qxdb/sources/labelled_reading.h"

namespace qxdb {

namespace {

// A record with nothing but a title, keywords and lines reads like the record
// of a text without the layout, which build takes as the text's lines and
// keys: such a text is written so, its keywords line one of its lines.
bool OnlyKeywordsAndLines(const Reference& r) {
  for (const ReferenceField* f : {&r.year, &r.journal, &r.volume, &r.issue, &r.pages, &r.publisher,
                                  &r.place, &r.doi, &r.url, &r.isbnIssn, &r.abstract}) {
    if (!f->text.empty()) return false;
  }
  return r.type == ReferenceType::kGeneric && r.authors.empty() && r.editors.empty() &&
         r.language.empty();
}

}  // namespace

ExportRecord RecordOfText(std::string id, const std::vector<std::string>& lines,
                          std::vector<std::string> keys, std::string status) {
  ExportRecord r;
  r.id = std::move(id);
  r.status = std::move(status);
  r.keys = std::move(keys);
  // A title alone has the layout, but its keys may come from keywords the
  // text does not show: it is written with them, as a text without fields.
  r.labelled = lines.size() > 1 && ReadLabelledLayout(lines, r.reference) &&
               !OnlyKeywordsAndLines(r.reference);
  if (!r.labelled) {
    r.reference = Reference{};
    r.reference.title.text = lines.empty() ? "" : lines[0];
    for (size_t i = 1; i < lines.size(); ++i) r.reference.textLines.push_back({lines[i], 0});
  }
  return r;
}

const char* FormatName(RecordFormat format) {
  switch (format) {
    case RecordFormat::kRis:
      return "RIS";
    case RecordFormat::kBibtex:
      return "BibTeX";
    case RecordFormat::kCslJson:
      return "CSL-JSON";
  }
  return "";
}

std::string RecordsBegin(RecordFormat format) {
  return format == RecordFormat::kCslJson ? "[\n" : "";
}

std::string RecordText(RecordFormat format, const ExportRecord& record, bool first) {
  switch (format) {
    case RecordFormat::kRis:
      return RisRecord(record);
    case RecordFormat::kBibtex:
      return BibtexRecord(record);
    case RecordFormat::kCslJson:
      return (first ? "" : ",\n") + CslJsonRecord(record);
  }
  return "";
}

std::string RecordsEnd(RecordFormat format) {
  return format == RecordFormat::kCslJson ? "\n]\n" : "";
}

}  // namespace qxdb
