#include "qxdb/sources/structured_reading.h"

#include <cctype>

#include "qxdb/sources/stand_in_title.h"
#include "qxdb/text/markup_text.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {

StructuredReading::StructuredReading(const std::string& file, bool strict,
                                     const ReferenceSink& take, SourceReport& report)
    : file_(file), strict_(strict), take_(take), report_(report), index_(report.files.size()) {
  report_.files.push_back({file, 0, {}});
}

Status StructuredReading::Take(Reference& r) {
  if (r.title.text.empty() && !GiveStandInTitle(r)) return Skip(r.origin.line, kNothingUsable);
  ++report_.files[index_].records;
  return take_(r);
}

Status StructuredReading::Skip(int line, const std::string& what) {
  if (strict_) return SourceError(file_, line, "record " + what);
  report_.Skip(file_, line, what);
  return Ok();
}

Status StructuredReading::Problem(int line, const std::string& error, const std::string& kind,
                                  const std::string& warning) {
  if (strict_) return SourceError(file_, line, error);
  report_.warnings.Add(kind, file_ + ":" + std::to_string(line) + ": " + warning);
  return Ok();
}

std::string ExportedText(std::string_view raw) { return CollapseBlanks(DecodeHtmlEntities(raw)); }

void SetField(ReferenceField& field, std::string_view raw, int line) {
  if (!field.text.empty()) return;
  field.text = ExportedText(raw);
  field.line = field.text.empty() ? 0 : line;
}

std::string DoiIn(const std::string& text) {
  const size_t at = text.find("10.");
  return at == std::string::npos ? text : text.substr(at);
}

void AddKeywords(Reference& r, const std::string& text, const std::string& separators, int line) {
  for (const std::string& item : SplitItems(ExportedText(text), separators)) {
    r.keywords.push_back({item, {r.origin.file, line}});
  }
}

}  // namespace qxdb
