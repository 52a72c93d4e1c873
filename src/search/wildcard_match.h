// The match of a search value with wildcards against a key.
#pragma once

#include <string_view>

namespace qx {

// Whether the pattern matches the whole key, byte for byte: `?` stands for
// one character, `*` for any run of characters (also none). The empty pattern
// matches only the empty key. Time at most proportional to the product of
// the lengths, whatever the pattern; no memory besides a few positions.
bool MatchPattern(std::string_view pattern, std::string_view key);

}  // namespace qx
