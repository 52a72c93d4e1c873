#include "qxdb/sources/wos_tab_source.h"

#include <string>

#include "fuzz_targets.h"
#include "structured_checks.h"

namespace qxfuzz {

// A Web of Science tab-delimited file, read leniently and strictly (any bytes: the reader must not
// rely on the decoding before it).
int FuzzWosTabSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return StructuredReadingSound(qxdb::ReadWosTabSource, text, "fuzz.txt") ? 0 : 1;
}

}  // namespace qxfuzz
