/*
 * Pairs the converted code page 437 bytes with the characters that were lost.
 */
#include "qxdb/cp437_conversion.h"

#include "platform/cp437.h"

namespace qxdb {

Cp437Text ToCp437(const std::string& utf8) {
  Cp437Text out;
  out.bytes = qx::Utf8ToCp437(utf8, &out.missing);
  return out;
}

}  // namespace qxdb
