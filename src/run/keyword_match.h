// Matching a typed word against a list of keywords, numbered from 1. Any
// beginning of a keyword names it; the comparison is byte for byte, so case
// matters.
#pragma once

#include <span>
#include <string_view>

namespace qx {

inline constexpr int kNoKeyword = -1;
inline constexpr int kSeveralKeywords = 0;

// The first word of text (up to its first blank) against the list: the
// number of the only keyword it begins, kSeveralKeywords when it begins more
// than one (an empty word begins all), kNoKeyword when none.
int MatchKeyword(std::string_view text, std::span<const std::string_view> keywords);

}  // namespace qx
