/*
 * Counts the format flags present, so that exactly one can be told from none or several.
 */
#include "qxdb/export/record_format_flags.h"

#include <utility>

namespace qxdb {

bool FormatOfFlags(const Arguments& a, bool text, std::optional<RecordFormat>& format) {
  const std::pair<const char*, std::optional<RecordFormat>> flags[] = {
      {"--ris", RecordFormat::kRis},
      {"--bibtex", RecordFormat::kBibtex},
      {"--csl-json", RecordFormat::kCslJson},
      {"--text", std::nullopt}};
  size_t given = 0;
  for (const auto& [name, f] : flags) {
    if ((text || f) && a.flags.count(name) != 0) {
      ++given;
      format = f;
    }
  }
  // With --ris and --bibtex given is 2 and format holds the later one, so format counts only on
  // true.
  return given == 1;
}

}  // namespace qxdb
