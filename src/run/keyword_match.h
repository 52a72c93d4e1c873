// Matching a typed word against a keyword list: a text of keywords, each
// followed by "$", ended by an empty keyword. Any beginning of a keyword
// names it; the comparison is byte for byte, so case matters.
#pragma once

#include <string_view>

namespace qx {

// The command keywords; a keyword's position is its command code. The
// lower-case single letters are the argument forms of the keyword beside
// them, so typing them alone matches two keywords.
inline constexpr std::string_view kCommandKeywords =
    "FINDEN$UND$NICHT$ODER$ver$v$z$ZEIGEN$l\x94schen$l$ABSP$s$TITEL$"
    "ENT$GESCH$INDEX$HILFE$BEENDEN$SYN$s$$";

inline constexpr int kNoKeyword = -1;
inline constexpr int kSeveralKeywords = 0;

// The first word of text (up to its first blank) against the list: the
// 1-based index of the only keyword it begins, kSeveralKeywords when it
// begins more than one (an empty word begins all), kNoKeyword when none.
int MatchKeyword(std::string_view text, std::string_view list);

}  // namespace qx
