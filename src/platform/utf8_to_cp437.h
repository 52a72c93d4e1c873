// UTF-8 text, as the console or an editor gives it, to code page 437 by the
// rule with which the database tool imports its sources, so that a word typed
// as the source writes it finds the keys made from it:
//   - a letter typed with combining accents is composed first (the accents
//     in the order typed), so that "u" + U+0308 is the code page's ü;
//   - a character the code page has is taken as it is;
//   - a character it lacks takes the form the import gives it: Latin letters
//     lose their marks (Ó → O, Ł → L, Ź → Z), other scripts take their Latin
//     form (Ж → Zh, 北 → bei), typographic marks their ASCII form (“ ” → ",
//     – → -, … → ...), β and μ the code page's ß and µ. Each character is
//     converted on its own, where the import hands a run of them to the
//     transliterator at once (which, for one, sets Han syllables apart);
//   - a character that leaves nothing (€, emoji, a lone combining accent) is
//     dropped and appended to *missing, as UTF-8, when given;
//   - a byte that is not part of valid UTF-8 is taken as a code page 437 byte.
// The forms come from a table that the build generates with ICU from the
// tool's own conversion (tools/cp437_table), so the program needs no ICU.
#pragma once

#include <string>

namespace qx {

std::string Utf8ToCp437(const std::string& utf8, std::string* missing = nullptr);

}  // namespace qx
