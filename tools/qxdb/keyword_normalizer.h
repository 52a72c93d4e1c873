// Turns a keyword field into index keys that a user can type.
//
// A typed search word goes through the character table of QXSYS.COM (digits,
// "*" and "?" pass unchanged; any other character passes only with class 1, 2
// or 10, replaced by its replacement character), then the command reader drops
// hyphens, ends the word at a blank and keeps at most 20 characters. A key is
// made the same way, so that typing the keyword finds it: a keyword of several
// words gives one key per word.
#pragma once

#include <string>
#include <vector>

#include "qxdb/profiles.h"

namespace qxdb {

inline constexpr size_t kMaxKeyChars = 20;

// Keys of a keyword given in code page 437, in the order of its words; a word
// that loses every character yields no key. Blanks and tabs separate words.
std::vector<std::string> KeysOfKeyword(const std::string& cp437, const CharClassTable& table);

}  // namespace qxdb
