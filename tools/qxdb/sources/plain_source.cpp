#include "qxdb/sources/plain_source.h"

#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr char kTitleTag[] = "TITEL:";
constexpr char kKeywordTag[] = "STICHWORTE:";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string After(std::string_view line, const char* tag) {
  return std::string(line.substr(std::char_traits<char>::length(tag)));
}

void DropTrailingEmptyLines(SourceDocument& d) {
  while (!d.lines.empty() && Trim(d.lines.back()).empty()) d.lines.pop_back();
}

}  // namespace

Status ReadPlainSource(const std::string& text, const std::string& file, const DocumentSink& sink) {
  SourceDocument d;
  bool inDocument = false;
  bool any = false;
  std::string_view line;
  int number = 0;
  for (size_t at = 0; NextLine(text, at, line);) {
    ++number;
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, kTitleTag)) {
      if (inDocument) {
        DropTrailingEmptyLines(d);
        if (Status st = sink(d); !st.ok) return st;
      }
      d = SourceDocument{};
      d.title = Trim(After(line, kTitleTag));
      d.origin = {file, number};
      inDocument = any = true;
    } else if (!inDocument) {
      if (!Trim(std::string(line)).empty()) {
        return SourceError(file, number, "text before the first TITEL: line");
      }
    } else if (StartsWith(line, kKeywordTag)) {
      for (std::string& kw : SplitItems(After(line, kKeywordTag), ";")) {
        d.keywords.push_back({std::move(kw), {file, number}});
      }
    } else {
      d.lines.emplace_back(line);
    }
  }
  if (!any) return SourceError(file, 1, "no document (no TITEL: line)");
  DropTrailingEmptyLines(d);
  return sink(d);
}

Status ParsePlainSource(const std::string& text, const std::string& file,
                        std::vector<SourceDocument>& documents) {
  return ReadPlainSource(text, file, [&](SourceDocument& d) {
    documents.push_back(std::move(d));
    return Ok();
  });
}

bool IsPlainMarkLine(const std::string& line) { return StartsWith(line, kTitleTag); }

Status ReadPlainFile(const std::string& text, const std::string& file, const SourceOptions& options,
                     const ReadDocumentSink& take, SourceReport& report) {
  size_t documents = 0;
  const Status st = ReadPlainSource(text, file, [&](SourceDocument& d) {
    ++documents;
    return take(d, TitleLanguage::kUnknown);
  });
  if (!st.ok) return st;
  report.files.push_back({file, documents, {}});
  return Ok();
}

}  // namespace qxdb
