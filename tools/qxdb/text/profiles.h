// Character class tables written into QXSYS.COM. A table has 256 entries of
// (class, replacement), indexed by the code page 437 character code; it decides
// which typed characters survive input normalisation and in what form.
//
// reader: letters of class 1, lower-case letters replaced by their capitals
//         (a-z, and every code page 437 lower-case letter that has a capital:
//         ä→Ä, ö→Ö, ü→Ü, é→É, ç→Ç, å→Å, æ→Æ, ñ→Ñ); the other letters (ß, the
//         accented lower-case letters without a capital, the capitals
//         themselves) class 1 unchanged. Punctuation . , - / ( ) ' & + : ; ! "
//         class 2 unchanged. Control characters 0x00-0x1F and 0x7F class 4
//         (hidden in display, dropped from input). Everything else class 0.
// editor: the same, but every lower-case letter passes unchanged, so the
//         lower-case commands (ver, löschen, l, s, z, v) can be typed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qxdb {

enum class Profile { kReader, kEditor };

struct CharClassEntry {
  uint8_t charClass = 0;
  uint8_t replacement = 0;
};

using CharClassTable = std::array<CharClassEntry, 256>;

CharClassTable ProfileTable(Profile profile);

// "reader" or "editor"; nothing for any other name.
std::optional<Profile> ProfileByName(const std::string& name);

}  // namespace qxdb
