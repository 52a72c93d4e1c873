// UTF-8 decoded strictly and apart from the tool's own decoder, so that the
// targets can judge what the tool's readers make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxfuzz {

// The code points of text; false when it is not valid UTF-8 (a bad or cut
// sequence, an overlong form, a surrogate, a value past U+10FFFF).
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& codePoints);
bool IsUtf8(const std::string& text);

}  // namespace qxfuzz
