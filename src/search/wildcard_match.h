// The match of a search value with wildcards against a key.
#pragma once

#include <string_view>

namespace qx {

// Whether the pattern matches the whole key, byte for byte: `?` stands for
// one character, `*` for any run of characters (also none). The empty pattern
// matches only the empty key. Time at most proportional to the product of
// the lengths, whatever the pattern; no memory besides a few positions.
bool MatchPattern(std::string_view pattern, std::string_view key);

// A pattern looked at once for a walk that matches it against many keys.
// With a star, the characters before its first star stand at the key's
// start and those behind its last star at the key's end in any match, one
// key character each; only the part from the first to the last star needs
// the walk through the pattern, over the key characters between, and none
// when that part is nothing but stars.
struct PreparedPattern {
  std::string_view pattern;
  bool hasStar = false;
  std::string_view head;    // before the first star
  std::string_view middle;  // from the first star to the last, both included
  std::string_view tail;    // behind the last star
  bool onlyStars = false;   // the middle holds no other character
  // The key's last character when the tail ends in a character other than
  // "?": most keys of a walk are refused by it alone.
  bool lastFixed = false;
  char last = 0;
};

PreparedPattern PreparePattern(std::string_view pattern);

// The characters against as many of the key, "?" taking any one.
inline bool MatchFixed(std::string_view pattern, const char* key) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != key[i] && pattern[i] != '?') return false;
  }
  return true;
}

// Inline: a walk matches every key it passes.
inline bool MatchPattern(const PreparedPattern& prepared, std::string_view key) {
  if (!prepared.hasStar) return MatchPattern(prepared.pattern, key);
  const size_t fixed = prepared.head.size() + prepared.tail.size();
  if (key.size() < fixed) return false;
  // A fixed last character comes with a tail, so the key is not empty.
  if (prepared.lastFixed && key.back() != prepared.last) return false;
  if (!MatchFixed(prepared.tail, key.data() + key.size() - prepared.tail.size()) ||
      !MatchFixed(prepared.head, key.data())) {
    return false;
  }
  if (prepared.onlyStars) return true;
  return MatchPattern(prepared.middle, key.substr(prepared.head.size(), key.size() - fixed));
}

}  // namespace qx
