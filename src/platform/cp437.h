// Code page 437, the character set of every text inside the program, and its
// conversion to and from the UTF-8 console of the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// Unicode code point of a code page 437 byte. Bytes below 0x80 map to
// themselves (the console shows control characters as they are).
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp437(char32_t cp);

// Code page 437 bytes to UTF-8 text.
std::string Cp437ToUtf8(std::string_view cp437);
// The same, appended to out.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);

// UTF-8 text to code page 437: characters the code page lacks are dropped
// (and appended to *missing, as UTF-8, when given); a byte that is not part of
// valid UTF-8 is taken as a code page 437 byte.
std::string Utf8ToCp437(const std::string& utf8, std::string* missing = nullptr);

}  // namespace qx
