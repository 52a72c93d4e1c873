/*
 * Makes a synonym group of each line that is neither blank nor marked with "#" as a comment.
 */
#include "qxdb/synonym_source.h"

#include "qxdb/text_lines.h"

namespace qxdb {

Status ParseSynonymSource(const std::string& text, const std::string& file,
                          std::vector<SynonymGroup>& groups) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const int number = static_cast<int>(i + 1);
    SynonymGroup g{SplitItems(line, " \t;"), {file, number}};
    // Parsing stops at the first such line; groups from earlier lines stay in the caller's vector.
    if (g.names.size() < 2) return SourceError(file, number, "a synonym group needs two names");
    groups.push_back(std::move(g));
  }
  return Ok();
}

}  // namespace qxdb
