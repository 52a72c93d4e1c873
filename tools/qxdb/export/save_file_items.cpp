/*
 * Cuts a save file into items at its separators and, for files without them, lines into documents
 * at the labelled layout. The first cut works on raw bytes: the content ends at the first end
 * mark, and only separators at the start of a line divide it. The second works on lines already
 * converted and judges each by itself and the line after it. An odd length or bytes behind the end
 * mark give warnings, never a failure.
 */
#include "qxdb/export/save_file_items.h"

#include "qxdb/sources/labelled_layout.h"

namespace qxdb {
namespace {

constexpr size_t kSaveRecordBytes = 128;
constexpr char kEndMark = 0x1A;

bool IsLabelLine(const std::string& line) {
  for (const LayoutLabel& l : kLayoutLabels) {
    if (line.compare(0, l.label.size(), l.label) == 0) return true;
  }
  return false;
}

// The line must be longer than the indent: the indent alone continues nothing.
bool IsContinuation(const std::string& line) {
  return line.size() > kContinuationIndent.size() &&
         line.compare(0, kContinuationIndent.size(), kContinuationIndent) == 0;
}

bool OnlyLineEnds(const std::string& text) {
  return text.find_first_not_of("\r\n") == std::string::npos;
}

}  // namespace

SaveFileContent ReadSaveFileContent(const std::string& bytes, const std::string& separator) {
  SaveFileContent c;
  const size_t end = bytes.find(kEndMark);
  // Without an end mark end is npos, and substr takes all bytes.
  c.text = bytes.substr(0, end);
  if (bytes.size() % kSaveRecordBytes != 0) {
    c.warnings.push_back("its length of " + std::to_string(bytes.size()) +
                         " bytes is no multiple of 128: ABSP did not write it so");
  }
  if (end != std::string::npos && bytes.find_first_not_of(kEndMark, end) != std::string::npos) {
    c.warnings.push_back("bytes behind its end mark 0x1A at byte " + std::to_string(end) +
                         " are not read");
  }
  size_t start = 0;
  const auto addItem = [&](size_t to) {
    std::string item = c.text.substr(start, to - start);
    // Two separators in a row enclose an empty item, which is dropped here.
    if (!OnlyLineEnds(item)) c.items.push_back(std::move(item));
  };
  if (!separator.empty()) {
    for (size_t at = 0; (at = c.text.find(separator, at)) != std::string::npos;) {
      const bool lineStart = at == 0 || c.text[at - 1] == '\r' || c.text[at - 1] == '\n';
      if (!lineStart) {
        // Moves on by one byte and not by the separator's length, so a match that overlaps this
        // one is still found.
        ++at;
        continue;
      }
      c.separated = true;
      addItem(at);
      at += separator.size();
      start = at;
    }
  }
  addItem(c.text.size());
  return c;
}

std::vector<std::vector<std::string>> DocumentsByLayout(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> documents;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first line starts a document whatever it is, so back() below has an element. Title,
    // label, text, title, label gives documents of three and two lines: the text line is followed
    // by no label and stays with the first.
    const bool starts =
        i == 0 || (!lines[i].empty() && !IsLabelLine(lines[i]) && !IsContinuation(lines[i]) &&
                   i + 1 < lines.size() && IsLabelLine(lines[i + 1]));
    if (starts) documents.emplace_back();
    documents.back().push_back(lines[i]);
  }
  return documents;
}

}  // namespace qxdb
