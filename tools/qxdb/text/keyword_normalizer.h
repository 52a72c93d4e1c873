// Turns a keyword field into index keys that a user can type.
//
// A typed search word goes through the character table of QXSYS.COM (a
// character passes only with class 1, 2 or 10, replaced by its replacement
// character; digits pass unchanged), then the command reader drops hyphens,
// ends the word at a blank and keeps at most 20 characters. A key is made the
// same way, so that typing the keyword finds it, and a keyword of several
// words gives one key per word (the reader table also gives a letter whose
// capital the code page lacks its base letter's capital, so that REVISIÓN,
// revisión and REVISION all give REVISION). On top of that a key holds only what a user
// would type for the word:
//   - "*" and "?" are left out: typed, they are the search's wildcards (a
//     major-topic star "*Athletes" gives ATHLETES);
//   - blanks, tabs, the no-break blank and "/" separate words, "/" only when
//     a digit is not on both sides ("Athletes/psychology" gives two keys,
//     "1848/49" stays one);
//   - punctuation at the edges of a word is not part of it: . , ; : ! ( ) ' "
//     ("(Revolution)," gives REVOLUTION; "+" and "&" stay, as in C++);
//   - a word of single letters with full stops is an abbreviation and loses
//     its full stops ("U.S.A." gives USA);
//   - "`" is the apostrophe (the typographic ones arrive as "'" already).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qxdb/text/profiles.h"

namespace qxdb {

inline constexpr size_t kMaxKeyChars = 20;

// Keys of a keyword given in code page 437, in the order of its words; a word
// that loses every character yields no key.
std::vector<std::string> KeysOfKeyword(const std::string& cp437, const CharClassTable& table);

// The same, appended to keys.
void AppendKeysOfKeyword(std::string_view cp437, const CharClassTable& table,
                         std::vector<std::string>& keys);

}  // namespace qxdb
