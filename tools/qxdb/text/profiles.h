// Character class tables written into QXSYS.COM. A table has 256 entries of
// (class, replacement), indexed by the code page 437 character code; it decides
// which typed characters survive input normalisation and in what form.
//
// reader: letters of class 1, lower-case Latin letters replaced by their
//         capitals: a-z, the code page 437 lower-case letters that have a
//         capital there (ä→Ä, ö→Ö, ü→Ü, é→É, ç→Ç, å→Å, æ→Æ, ñ→Ñ), and those
//         that have none by the base letter's capital, as the import writes
//         the capital they lack (á→A, â→A, à→A, ê→E, ë→E, è→E, í→I, ï→I,
//         î→I, ì→I, ó→O, ô→O, ò→O, ú→U, û→U, ù→U, ÿ→Y); the other letters
//         (ß, the capitals themselves, the Greek letters) class 1 unchanged.
//         The replacements are worked out with ICU. Punctuation . , - / ( ) ' & + : ; ! "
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

// Keys of capitals whatever the profile (build's --capital-keys): every
// letter the reader profile turns into a capital becomes that capital in
// table too.
void MakeKeysOfCapitals(CharClassTable& table);

// "reader" or "editor"; nothing for any other name.
std::optional<Profile> ProfileByName(const std::string& name);

}  // namespace qxdb
