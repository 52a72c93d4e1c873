/*
 * Cleans the raw text of exported fields and puts it into a Reference together with the line it
 * came from.
 */
#include "qxdb/sources/structured_reading.h"

#include <cctype>

#include "qxdb/text/markup_text.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {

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
  // Decoding comes before splitting, so with ';' as a separator the one in "&amp;" splits nothing.
  for (const std::string& item : SplitItems(ExportedText(text), separators)) {
    r.keywords.push_back({item, {r.origin.file, line}});
  }
}

}  // namespace qxdb
