// What the readers of structured exports (CSL-JSON, EndNote XML, Scopus CSV,
// Web of Science tab-delimited) share: the reading of records
// (record_reading.h), and the field text as the exporters write it, with
// HTML entities decoded and line ends and runs of blanks made one blank.
#pragma once

#include <string>
#include <string_view>

#include "qxdb/base/status.h"
#include "qxdb/sources/record_reading.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"
#include "qxdb/sources/tagged_lines.h"  // YearIn, shared with the tagged readers

namespace qxdb {

// The readers decode each field as they read it (ExportedText), so that
// Take leaves them as they are.
class StructuredReading : public RecordReading {
 public:
  StructuredReading(const std::string& file, bool strict, const ReferenceSink& take,
                    SourceReport& report)
      : RecordReading(file, strict, take, report, false) {}
};

// Field text as exported: entities decoded, blanks collapsed, trimmed.
std::string ExportedText(std::string_view raw);

// Sets an empty field to the exported text of raw; a field already set
// keeps its first value.
void SetField(ReferenceField& field, std::string_view raw, int line);

// The DOI without a resolver's address or a "doi:" in front: from the first
// "10." on; text without one stays as it is.
std::string DoiIn(const std::string& text);

// The keywords of text separated by any of the separators, each with line.
void AddKeywords(Reference& r, const std::string& text, const std::string& separators, int line);

// A reader that hands on references as the table of formats' reader: each
// reference as a document with the chosen text fields.
using StreamingReader = Status (*)(SourceText& text, const std::string& file, bool strict,
                                   const ReferenceSink& take, SourceReport& report);
template <StreamingReader read>
Status ReadAsDocuments(SourceText& text, const std::string& file, const SourceOptions& options,
                       const ReadDocumentSink& take, SourceReport& report) {
  return read(
      text, file, options.strict,
      [&](Reference& r) {
        SourceDocument d = DocumentOfReference(r, options.fields);
        return take(d, r);
      },
      report);
}

}  // namespace qxdb
