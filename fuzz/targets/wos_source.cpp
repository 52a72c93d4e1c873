#include "qxdb/sources/wos_source.h"

#include "fuzz_targets.h"
#include "targets/tagged_checks.h"

namespace qxfuzz {

// The input as a Web of Science file (any bytes), read leniently, strictly
// and by a taker that refuses.
int FuzzWosSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return TaggedReadSoundly(qxdb::ReadWosSource, qxdb::WosLine, text, "fuzz.ciw") ? 0 : 1;
}

}  // namespace qxfuzz
