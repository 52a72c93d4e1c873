/*
 * Counts the keywords that begin with the typed word and remembers the last one's number, which is
 * returned only if the count is one.
 */
#include "run/keyword_match.h"

namespace qx {

int MatchKeyword(std::string_view text, std::span<const std::string_view> keywords) {
  const std::string_view word = text.substr(0, text.find(' '));
  int matches = 0;
  int matched = 0;
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].starts_with(word)) {
      ++matches;
      matched = static_cast<int>(i) + 1;
    }
  }
  if (matches == 0) return kNoKeyword;
  return matches == 1 ? matched : kSeveralKeywords;
}

}  // namespace qx
