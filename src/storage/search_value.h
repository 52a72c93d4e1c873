// The search value: the word typed behind a command, as every step list of
// the history file stores it with its step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qx {

inline constexpr size_t kSearchValueMax = 20;

struct SearchValue {
  std::array<char, kSearchValueMax> text{};
  uint8_t length = 0;
  uint8_t literalPrefixLength = 0;  // characters before the first "*" or "?"

  std::string Text() const { return std::string(text.data(), length); }
  bool HasWildcard() const { return literalPrefixLength < length; }
};

}  // namespace qx
