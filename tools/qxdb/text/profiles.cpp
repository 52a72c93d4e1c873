#include "qxdb/text/profiles.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "qxdb/text/cp437_conversion.h"

namespace qxdb {
namespace {

constexpr uint8_t kLetter = 1;
constexpr uint8_t kPunctuation = 2;
constexpr uint8_t kHidden = 4;

// Code page 437 letters beyond A-Z and a-z: the accented letters and their
// capitals, ß, and the Greek letters.
constexpr uint8_t kCp437Letters[] = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4,
    0xA5, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xED,
};

constexpr char kPunctuationChars[] = ".,-/()'&+:;!\"";

// The A to Z that a letter decomposes into with marks alone (Ó = O + ´,
// Ÿ = Y + ¨), or -1. The import's transliteration makes that letter of it
// too; taking it from the decomposition spares every run the start of the
// transliterator, which reads all of its rules.
int MarkedAsciiCapital(UChar32 letter) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString parts;
  if (U_FAILURE(status) || !nfd->getDecomposition(letter, parts) || parts.length() < 2) return -1;
  const UChar32 base = parts.char32At(0);
  if (base < 'A' || base > 'Z') return -1;
  for (int32_t i = parts.moveIndex32(0, 1); i < parts.length(); i = parts.moveIndex32(i, 1)) {
    if (u_getCombiningClass(parts.char32At(i)) == 0) return -1;
  }
  return static_cast<int>(base);
}

// The capital that a typed Latin letter becomes: its own capital where the
// code page has one (ä → Ä, ñ → Ñ); where it lacks one, what the import makes
// of that capital, its base letter (ó → Ó → O, ÿ → Ÿ → Y), so that the word
// typed in either case gives the key the import made. The other letters (ß,
// the capitals, the Greek letters) stay.
uint8_t CapitalOf(uint8_t c) {
  const UChar32 letter = static_cast<UChar32>(qx::Cp437ToUnicode(c));
  UErrorCode status = U_ZERO_ERROR;
  if (uscript_getScript(letter, &status) != USCRIPT_LATIN || U_FAILURE(status)) return c;
  const UChar32 capital = u_toupper(letter);
  const int inCodePage = qx::UnicodeToCp437(static_cast<char32_t>(capital));
  if (inCodePage >= 0) return static_cast<uint8_t>(inCodePage);
  if (const int marked = MarkedAsciiCapital(capital); marked >= 0) {
    return static_cast<uint8_t>(marked);
  }
  std::string utf8;
  qx::AppendUtf8(utf8, static_cast<char32_t>(capital));
  const std::string imported = ToCp437(utf8).bytes;
  return imported.size() == 1 && imported[0] >= 'A' && imported[0] <= 'Z'
             ? static_cast<uint8_t>(imported[0])
             : c;
}

}  // namespace

CharClassTable ProfileTable(Profile profile) {
  const bool foldCase = profile == Profile::kReader;
  CharClassTable table{};
  for (int c = 0; c < 256; ++c) table[c] = {0, static_cast<uint8_t>(c)};
  // Control characters stay class 0: typed, they are dropped like every class-0
  // character; in a displayed text the program drops those below 32 itself
  // but shows tab and ends lines at CR, which class 4 would hide.
  table[0x7F].charClass = kHidden;
  for (int c = 'A'; c <= 'Z'; ++c) table[c].charClass = kLetter;
  for (int c = 'a'; c <= 'z'; ++c) table[c].charClass = kLetter;
  for (uint8_t c : kCp437Letters) table[c].charClass = kLetter;
  if (foldCase) {
    for (int c = 0; c < 256; ++c) {
      if (table[c].charClass == kLetter) table[c].replacement = CapitalOf(static_cast<uint8_t>(c));
    }
  }
  for (const char* p = kPunctuationChars; *p != 0; ++p) {
    table[static_cast<uint8_t>(*p)].charClass = kPunctuation;
  }
  return table;
}

std::optional<Profile> ProfileByName(const std::string& name) {
  if (name == "reader") return Profile::kReader;
  if (name == "editor") return Profile::kEditor;
  return std::nullopt;
}

void MakeKeysOfCapitals(CharClassTable& table) {
  const CharClassTable capitals = ProfileTable(Profile::kReader);
  for (size_t c = 0; c < table.size(); ++c) {
    if (capitals[c].replacement != c) table[c].replacement = capitals[c].replacement;
  }
}

}  // namespace qxdb
