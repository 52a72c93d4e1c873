// Code points of UTF-8 text, checked: every sequence is bounded by the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qxdb {

// Length of the valid UTF-8 sequence at text[at] (at < text.size()), or 0 when
// it is not one: overlong forms, surrogates and code points past U+10FFFF are
// not valid. *codePoint gets its value when given.
size_t Utf8SequenceAt(const std::string& text, size_t at, uint32_t* codePoint = nullptr);

void AppendUtf8(uint32_t codePoint, std::string& out);

}  // namespace qxdb
