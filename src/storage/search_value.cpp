/*
 * Builds the fixed-size search value from a typed word and reads such a value back as a decimal
 * number.
 */
#include "storage/search_value.h"

namespace qx {

SearchValue SearchValueOf(std::string_view word) {
  SearchValue value;
  while (value.length < word.size() && value.length < kSearchValueMax) {
    value.text[value.length] = word[value.length];
    ++value.length;
  }
  while (value.literalPrefixLength < value.length && value.text[value.literalPrefixLength] != '*' &&
         value.text[value.literalPrefixLength] != '?') {
    ++value.literalPrefixLength;
  }
  return value;
}

bool ValueAsNumber(Console& console, const SearchValue& value, uint16_t& number) {
  number = 0;
  for (uint8_t i = 0; i < value.length; ++i) {
    // A character below "0" wraps round to a large value, so one comparison rejects it as well:
    // "*" gives 250.
    const auto digit = static_cast<uint8_t>(value.text[i] - '0');
    if (digit >= 10 || number >= 3276) {
      console.WriteLine("Unbekannter Wert");
      return false;
    }
    // "32759" passes with 3275 before its last digit.
    number = static_cast<uint16_t>(number * 10 + digit);
  }
  return true;
}

}  // namespace qx
