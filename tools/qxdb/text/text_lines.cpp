/*
 * Splits text into lines and items and wraps words by character count. NextLine steps through a
 * text by a position the caller holds, and SplitLines is a loop over it; LinesOfText knows the
 * same line ends but keeps a byte order mark as text. WrapWords takes its words from SplitItems
 * and measures them with CharCount and BytesOfChars, so that no cut falls inside a UTF-8 sequence.
 */
#include "qxdb/text/text_lines.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qxdb {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first n characters of s.
size_t BytesOfChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size(); ++i) {
    // Stops at the first byte of the character after the n-th, so the trailing bytes of the n-th
    // are counted in: "añb" with n = 2 gives 3. A shorter s gives its whole size.
    if (!IsContinuationByte(s[i]) && chars++ == n) break;
  }
  return i;
}

constexpr char kBlanks[] = " \t\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

size_t FindLineEnd(std::string_view text, size_t from) {
  // Eight bytes at a time while none of them is a CR or an LF: a byte of
  // w ^ pattern is zero where w holds the pattern's byte.
  constexpr uint64_t kLowBits = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  // Taking 1 from a zero byte borrows and sets its top bit. The borrow can mark the byte above as
  // well, so the test tells only that the block holds a match; the byte loop below finds where.
  const auto hasZeroByte = [](uint64_t w) { return ((w - kLowBits) & ~w & kHighBits) != 0; };
  size_t at = from;
  for (uint64_t w; at + 8 <= text.size(); at += 8) {
    std::memcpy(&w, text.data() + at, 8);
    if (hasZeroByte(w ^ (kLowBits * '\r')) || hasZeroByte(w ^ (kLowBits * '\n'))) break;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') return at;
  }
  return std::string_view::npos;
}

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
    // compare stops at the end of text, so a CR as the last byte counts alone. CR LF is one line
    // end, LF CR is two with an empty line between.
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
  // After a last line without an end this is text.size() + 1, which the next call also takes as
  // the end.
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
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> SplitItems(const std::string& s, const std::string& separators) {
  std::array<bool, 256> separates{};
  for (char c : separators) separates[static_cast<unsigned char>(c)] = true;
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = start;
    while (end < s.size() && !separates[static_cast<unsigned char>(s[end])]) ++end;
    // The item trimmed as Trim does it, without a copy before.
    size_t first = start, last = end;
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    if (last > first) items.emplace_back(s, first, last - first);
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
    // Needs a width of at least 1, so that each cut shortens the word. The rest of a cut word
    // shares its line with the words after it: "abcdefg h" at width 5 gives "abcde" and "fg h".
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
