#include "qxdb/text/keyword_normalizer.h"

#include <cstdint>
#include <cstring>

namespace qxdb {
namespace {

constexpr uint8_t kNoBreakBlank = 0xFF;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsWildcard(uint8_t c) { return c == '*' || c == '?'; }

bool ClassPasses(uint8_t charClass) { return charClass == 1 || charClass == 2 || charClass == 10; }

// "/" separates words unless it stands between two digits.
bool IsSeparatorAt(std::string_view s, size_t i) {
  const uint8_t c = static_cast<uint8_t>(s[i]);
  if (c == ' ' || c == '\t' || c == kNoBreakBlank) return true;
  if (c != '/') return false;
  const bool digitBefore = i > 0 && IsDigit(static_cast<uint8_t>(s[i - 1]));
  const bool digitAfter = i + 1 < s.size() && IsDigit(static_cast<uint8_t>(s[i + 1]));
  return !(digitBefore && digitAfter);
}

// The character as the command reader keeps it, or -1 when input
// normalisation or the reader drops it.
int TypedForm(uint8_t c, const CharClassTable& table) {
  if (IsWildcard(c)) return -1;
  if (c == '`') c = '\'';
  if (IsDigit(c)) return c;
  if (!ClassPasses(table[c].charClass)) return -1;
  const uint8_t r = table[c].replacement;
  if (r == '-' || IsWildcard(r)) return -1;  // the command reader drops hyphens from a value
  return r;
}

bool IsEdgePunctuation(char c) {
  switch (c) {
    case '.':
    case ',':
    case ';':
    case ':':
    case '!':
    case '(':
    case ')':
    case '\'':
    case '"':
      return true;
    default:
      return false;
  }
}

// "U.S.A" (after its last full stop went with the edge): single letters
// joined by full stops.
bool IsAbbreviation(std::string_view w) {
  if (w.size() < 3) return false;
  for (size_t i = 0; i < w.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(w[i]);
    const bool dot = c == '.';
    if (dot != (i % 2 == 1) || (!dot && (IsDigit(c) || IsEdgePunctuation(w[i])))) return false;
  }
  return true;
}

void AppendWord(std::vector<std::string>& keys, std::string& word) {
  size_t first = 0, end = word.size();
  while (first < end && IsEdgePunctuation(word[first])) ++first;
  while (end > first && IsEdgePunctuation(word[end - 1])) --end;
  const std::string_view key = std::string_view(word).substr(first, end - first);
  if (IsAbbreviation(key)) {
    std::string letters;
    for (size_t i = 0; i < key.size(); i += 2) letters += key[i];
    if (letters.size() > kMaxKeyChars) letters.resize(kMaxKeyChars);
    keys.push_back(std::move(letters));
  } else if (!key.empty()) {
    keys.emplace_back(key.substr(0, kMaxKeyChars));
  }
  word.clear();
}

}  // namespace

void AppendKeysOfKeyword(std::string_view cp437, const CharClassTable& table,
                         std::vector<std::string>& keys) {
  std::string word;
  for (size_t i = 0; i < cp437.size(); ++i) {
    if (IsSeparatorAt(cp437, i)) {
      AppendWord(keys, word);
      continue;
    }
    const int typed = TypedForm(static_cast<uint8_t>(cp437[i]), table);
    // A replacement blank would end the typed word just as a blank does.
    if (typed == ' ') {
      AppendWord(keys, word);
    } else if (typed >= 0) {
      word += static_cast<char>(typed);
    }
  }
  AppendWord(keys, word);
}

std::vector<std::string> KeysOfKeyword(const std::string& cp437, const CharClassTable& table) {
  std::vector<std::string> keys;
  AppendKeysOfKeyword(cp437, table, keys);
  return keys;
}

}  // namespace qxdb
