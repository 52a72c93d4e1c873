#include "qxdb/text/profiles.h"

#include <utility>

namespace qxdb {
namespace {

constexpr uint8_t kLetter = 1;
constexpr uint8_t kPunctuation = 2;
constexpr uint8_t kHidden = 4;

// Code page 437 lower-case letters that have a capital in the code page.
constexpr std::pair<uint8_t, uint8_t> kCp437CasePairs[] = {
    {0x84, 0x8E},  // ä Ä
    {0x94, 0x99},  // ö Ö
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x87, 0x80},  // ç Ç
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0xA4, 0xA5},  // ñ Ñ
};

// Code page 437 letters without a case partner in the code page: the accented
// lower-case letters whose capitals it lacks, ß, and the Greek letters.
constexpr uint8_t kCp437OtherLetters[] = {
    0x83, 0x85, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x93, 0x95, 0x96, 0x97, 0x98, 0xA0, 0xA1,
    0xA2, 0xA3, 0xE1, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xED,
};

constexpr char kPunctuationChars[] = ".,-/()'&+:;!\"";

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
  for (int c = 'a'; c <= 'z'; ++c) {
    table[c] = {kLetter, static_cast<uint8_t>(foldCase ? c - 'a' + 'A' : c)};
  }
  for (auto [lower, upper] : kCp437CasePairs) {
    table[lower] = {kLetter, foldCase ? upper : lower};
    table[upper] = {kLetter, upper};
  }
  for (uint8_t c : kCp437OtherLetters) table[c].charClass = kLetter;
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

}  // namespace qxdb
