#include "search/wildcard_match.h"

namespace qx {

PreparedPattern PreparePattern(std::string_view pattern) {
  PreparedPattern prepared;
  prepared.pattern = pattern;
  const size_t firstStar = pattern.find('*');
  if (firstStar == std::string_view::npos) return prepared;
  const size_t lastStar = pattern.rfind('*');
  prepared.hasStar = true;
  prepared.head = pattern.substr(0, firstStar);
  prepared.middle = pattern.substr(firstStar, lastStar - firstStar + 1);
  prepared.tail = pattern.substr(lastStar + 1);
  prepared.onlyStars = prepared.middle.find_first_not_of('*') == std::string_view::npos;
  prepared.lastFixed = !prepared.tail.empty() && prepared.tail.back() != '?';
  if (prepared.lastFixed) prepared.last = prepared.tail.back();
  return prepared;
}

// Walks pattern and key together. At a `*` it first lets the star match
// nothing and remembers where; when the rest fails to match, it lets the
// last star take one more key character and tries again from there. An
// earlier star never needs to take more: whatever it would take, the last
// star can take as well, so each key position is tried once per star.
bool MatchPattern(std::string_view pattern, std::string_view key) {
  constexpr size_t kNoStar = std::string_view::npos;
  size_t p = 0;
  size_t k = 0;
  size_t star = kNoStar;  // position of the last `*` met
  size_t resume = 0;      // key position the last star's match ends at
  while (k < key.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = k;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == key[k])) {
      ++p;
      ++k;
    } else if (star != kNoStar) {
      p = star + 1;
      k = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace qx
