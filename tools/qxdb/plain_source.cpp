/*
 * Turns a plain text file into documents in one pass over its lines. A title line opens a
 * document, and the keyword and text lines after it go to the document opened last. Before the
 * first title only blank lines and lines starting with "#" are accepted.
 */
#include "qxdb/plain_source.h"

#include "qxdb/text_lines.h"

namespace qxdb {
namespace {

constexpr char kTitleTag[] = "TITEL:";
constexpr char kKeywordTag[] = "STICHWORTE:";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void DropTrailingEmptyLines(SourceDocument& d) {
  while (!d.lines.empty() && Trim(d.lines.back()).empty()) d.lines.pop_back();
}

}  // namespace

// On failure the documents parsed so far stay in the vector, so a caller that wants all or nothing
// passes an empty one of its own.
Status ParsePlainSource(const std::string& text, const std::string& file,
                        std::vector<SourceDocument>& documents) {
  const std::vector<std::string> lines = SplitLines(text);
  // The vector may already hold documents of other files; the count at entry shows whether this
  // file added any.
  const size_t firstOfFile = documents.size();
  bool inDocument = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i + 1);
    // Tested first, so such a line is dropped inside a document too and does not become text.
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, kTitleTag)) {
      if (inDocument) DropTrailingEmptyLines(documents.back());
      SourceDocument d;
      d.title = Trim(line.substr(sizeof(kTitleTag) - 1));
      d.origin = {file, number};
      documents.push_back(std::move(d));
      inDocument = true;
    } else if (!inDocument) {
      if (!Trim(line).empty())
        return SourceError(file, number, "text before the first TITEL: line");
    } else if (StartsWith(line, kKeywordTag)) {
      for (std::string& kw : SplitItems(line.substr(sizeof(kKeywordTag) - 1), ";")) {
        documents.back().keywords.push_back({std::move(kw), {file, number}});
      }
    } else {
      // Blank lines are kept for now, because only the next title or the end of the file shows
      // whether they are trailing.
      documents.back().lines.push_back(line);
    }
  }
  if (inDocument) DropTrailingEmptyLines(documents.back());
  if (documents.size() == firstOfFile) return SourceError(file, 1, "no document (no TITEL: line)");
  return Ok();
}

}  // namespace qxdb
