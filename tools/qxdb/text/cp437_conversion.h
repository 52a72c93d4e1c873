// UTF-8 source text to code page 437, converting what the code page lacks.
//
// The text is first composed (NFC), so that a letter written with a combining
// accent ("e" + U+0301) is the code page's precomposed letter. A character the
// code page has is taken as it is. Each run of characters it lacks goes
// through the transliterator "Any-Latin; Latin-ASCII": Latin letters lose
// their marks (Primož → Primoz, Łojasiewicz → Lojasiewicz), other scripts take
// their Latin form (Москва → Moskva, 北京 → bei jing, γ → g), typographic
// marks their ASCII form (− → -, – → -, ’ → ', “ ” → "). β and μ, which the
// code page draws with its ß and µ, become those; ´ becomes the apostrophe.
// What is still outside the code page (€, emoji) is dropped and listed in
// missing, so that the caller can say so.
#pragma once

#include <string>
#include <string_view>

namespace qxdb {

struct Cp437Text {
  std::string bytes;          // code page 437
  std::string missing;        // UTF-8 text of the characters dropped
  size_t transliterated = 0;  // characters converted to a Latin form
};

// A byte that is not part of valid UTF-8 is taken as a code page 437 byte.
Cp437Text ToCp437(const std::string& utf8);

// Whether text is ASCII alone, which ToCp437 takes as it stands.
bool IsAscii(std::string_view text);

}  // namespace qxdb
