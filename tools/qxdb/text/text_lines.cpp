#include "qxdb/text/text_lines.h"

#include <array>

namespace qxdb {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first n characters of s.
size_t BytesOfChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size(); ++i) {
    if (!IsContinuationByte(s[i]) && chars++ == n) break;
  }
  return i;
}

}  // namespace

std::vector<std::string> LinesOfText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

bool NextLine(const std::string& text, size_t& at, std::string_view& line) {
  if (at == 0 && text.rfind("\xEF\xBB\xBF", 0) == 0) at = 3;
  if (at >= text.size()) return false;
  size_t end = at;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  line = std::string_view(text).substr(at, end - at);
  const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
  at = end + (crLf ? 2 : 1);
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view line;
  for (size_t at = 0; NextLine(text, at, line);) lines.emplace_back(line);
  return lines;
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> SplitItems(const std::string& s, const std::string& separators) {
  std::array<bool, 256> separates{};
  for (char c : separators) separates[static_cast<unsigned char>(c)] = true;
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = start;
    while (end < s.size() && !separates[static_cast<unsigned char>(s[end])]) ++end;
    std::string item = Trim(s.substr(start, end - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

size_t CharCount(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += IsContinuationByte(c) ? 0 : 1;
  return n;
}

std::vector<std::string> WrapWords(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : SplitItems(text, " \t")) {
    while (CharCount(word) > width) {
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
      }
      const size_t cut = BytesOfChars(word, width);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    if (word.empty()) continue;
    if (!line.empty() && CharCount(line) + 1 + CharCount(word) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace qxdb
