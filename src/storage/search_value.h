// The search value: the word typed behind a command, as every step list of
// the history file stores it with its step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace qx {

inline constexpr size_t kSearchValueMax = 20;

struct SearchValue {
  std::array<char, kSearchValueMax> text{};
  uint8_t length = 0;
  uint8_t literalPrefixLength = 0;  // characters before the first "*" or "?"

  std::string Text() const { return std::string(text.data(), length); }
  bool HasWildcard() const { return literalPrefixLength < length; }
};

// The value of a word: its first 20 characters, the literal prefix ending at
// the first "*" or "?".
SearchValue SearchValueOf(std::string_view word);

// The value as a decimal number 0..32759: every value whose digits build up
// without the running number reaching 3276 before a further digit (an empty
// value is 0). Otherwise writes "Unbekannter Wert" and returns false; the
// caller refuses its command.
bool ValueAsNumber(Console& console, const SearchValue& value, uint16_t& number);

}  // namespace qx
