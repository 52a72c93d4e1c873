// The match of a search value with wildcards against a key.
#pragma once

#include <string_view>

namespace qx {

// Whether the pattern matches the whole key, byte for byte: `?` stands for
// one character, `*` for any run of characters (also none). The empty pattern
// matches only the empty key. Time at most proportional to the product of
// the lengths, whatever the pattern; no memory besides a few positions.
bool MatchPattern(std::string_view pattern, std::string_view key);

// A pattern looked at once for a walk that matches it against many keys: the
// characters behind its last star stand at the key's end in any match, so
// when they hold no "?" a key that does not end with them is refused without
// the walk through the pattern.
struct PreparedPattern {
  std::string_view pattern;
  std::string_view tail;   // behind the last star
  bool checkTail = false;  // the pattern has a star and its tail no "?"
};

PreparedPattern PreparePattern(std::string_view pattern);
bool MatchPattern(const PreparedPattern& prepared, std::string_view key);

}  // namespace qx
