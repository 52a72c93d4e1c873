#include "qxdb/keyword_normalizer.h"

#include <cstdint>

namespace qxdb {
namespace {

bool PassesUnchanged(uint8_t c) { return (c >= '0' && c <= '9') || c == '*' || c == '?'; }

bool IsSeparator(uint8_t c) { return c == ' ' || c == '\t'; }

bool ClassPasses(uint8_t charClass) { return charClass == 1 || charClass == 2 || charClass == 10; }

// The character as the command reader keeps it, or -1 when input
// normalisation or the reader drops it.
int TypedForm(uint8_t c, const CharClassTable& table) {
  if (PassesUnchanged(c)) return c;
  if (!ClassPasses(table[c].charClass)) return -1;
  const uint8_t r = table[c].replacement;
  if (r == '-') return -1;  // the command reader drops hyphens from a value
  return r;
}

void AppendWord(std::vector<std::string>& keys, std::string& word) {
  if (word.size() > kMaxKeyChars) word.resize(kMaxKeyChars);
  if (!word.empty()) keys.push_back(word);
  word.clear();
}

}  // namespace

std::vector<std::string> KeysOfKeyword(const std::string& cp437, const CharClassTable& table) {
  std::vector<std::string> keys;
  std::string word;
  for (char ch : cp437) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (IsSeparator(c)) {
      AppendWord(keys, word);
      continue;
    }
    const int typed = TypedForm(c, table);
    // A replacement blank would end the typed word just as a blank does.
    if (typed == ' ') {
      AppendWord(keys, word);
    } else if (typed >= 0) {
      word += static_cast<char>(typed);
    }
  }
  AppendWord(keys, word);
  return keys;
}

}  // namespace qxdb
