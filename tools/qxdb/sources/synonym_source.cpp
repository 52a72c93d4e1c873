/*
 * Turns the lines of a synonym file into groups appended to the caller's vector, stopping with an
 * error at the first line that gives fewer than two names; groups from earlier lines stay in the
 * vector.
 */
#include "qxdb/sources/synonym_source.h"

#include "qxdb/text/text_lines.h"

namespace qxdb {

Status ParseSynonymSource(const std::string& text, const std::string& file,
                          std::vector<SynonymGroup>& groups) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // "#" at the start of a line or behind a blank starts a comment.
    std::string line = lines[i];
    // A '#' inside a word is part of the name: "C# csharp # note" keeps both names and loses the
    // note.
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
      if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
        line.resize(at);
        break;
      }
    }
    line = Trim(line);
    if (line.empty()) continue;
    const int number = static_cast<int>(i + 1);
    SynonymGroup g{SplitItems(line, " \t;"), {file, number}};
    if (g.names.size() < 2) return SourceError(file, number, "a synonym group needs two names");
    groups.push_back(std::move(g));
  }
  return Ok();
}

}  // namespace qxdb
