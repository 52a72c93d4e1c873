#include "run/keyword_match.h"

namespace qx {

int MatchKeyword(std::string_view text, std::string_view list) {
  const std::string_view word = text.substr(0, text.find(' '));
  int matches = 0;
  int matched = 0;
  int index = 1;
  size_t at = 0;
  while (at < list.size() && list[at] != '$') {
    const size_t end = list.find('$', at);
    const std::string_view keyword =
        list.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (keyword.starts_with(word)) {
      ++matches;
      matched = index;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
    ++index;
  }
  if (matches == 0) return kNoKeyword;
  return matches == 1 ? matched : kSeveralKeywords;
}

}  // namespace qx
