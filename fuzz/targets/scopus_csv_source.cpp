#include "qxdb/sources/scopus_csv_source.h"

#include <string>

#include "fuzz_targets.h"
#include "structured_checks.h"

namespace qxfuzz {

// A Scopus CSV file, read leniently and strictly (any bytes: the reader must not
// rely on the decoding before it).
int FuzzScopusCsvSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return StructuredReadingSound(qxdb::ReadScopusCsvSource, text, "fuzz.csv") ? 0 : 1;
}

}  // namespace qxfuzz
