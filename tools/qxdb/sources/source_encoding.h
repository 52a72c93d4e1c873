// The bytes of a source file as UTF-8 text.
//
// A byte order mark decides: UTF-8 (EF BB BF, dropped), UTF-16 little-endian
// (FF FE) or big-endian (FE FF), converted to UTF-8. Without one the file is
// taken in the declared encoding: UTF-8 by default, which must be valid (the
// first bad byte is refused with its line, since guessing would garble every
// umlaut of the file), or Latin-1 or Windows-1252 when the user says so. A NUL
// byte is refused too: it is what a UTF-16 file without its mark looks like.
#pragma once

#include <optional>
#include <string>

#include "qxdb/base/status.h"

namespace qxdb {

enum class SourceEncoding { kUtf8, kLatin1, kCp1252 };

// "utf8", "latin1" or "cp1252"; nothing for any other name.
std::optional<SourceEncoding> SourceEncodingByName(const std::string& name);

// bytes is taken over: UTF-8 text becomes utf8 without a copy.
Status DecodeSourceText(std::string bytes, SourceEncoding declared, const std::string& file,
                        std::string& utf8);

}  // namespace qxdb
