// UTF-8, the encoding of the host's console and of the database tool's
// sources: one sequence decoded, checked against the bounds of its text, and
// one code point encoded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

// Decodes the sequence at text[at] (at < text.size()) into cp; returns its
// length, or 0 when the bytes there are not valid UTF-8: a sequence cut off
// by the end of the text, an overlong form, a surrogate or a code point past
// U+10FFFF.
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& cp);

// Appends the UTF-8 form of cp (at most U+10FFFF) to out.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace qx
