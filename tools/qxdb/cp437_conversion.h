// UTF-8 source text to code page 437, telling which characters were lost.
#pragma once

#include <string>

namespace qxdb {

struct Cp437Text {
  std::string bytes;    // code page 437
  std::string missing;  // UTF-8 text of the characters the code page lacks
};

// Characters the code page lacks are left out of bytes and listed in missing;
// a byte that is not part of valid UTF-8 is taken as a code page 437 byte.
Cp437Text ToCp437(const std::string& utf8);

}  // namespace qxdb
