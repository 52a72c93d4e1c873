#include "qxdb/sources/csl_json_source.h"

#include <string>

#include "fuzz_targets.h"
#include "structured_checks.h"

namespace qxfuzz {

// A CSL-JSON file, read leniently and strictly (any bytes: the reader must not
// rely on the decoding before it).
int FuzzCslJsonSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return StructuredReadingSound(qxdb::ReadCslJsonSource, text, "fuzz.json") ? 0 : 1;
}

}  // namespace qxfuzz
