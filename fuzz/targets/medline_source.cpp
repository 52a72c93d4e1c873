#include "qxdb/sources/medline_source.h"

#include "fuzz_targets.h"
#include "targets/tagged_checks.h"

namespace qxfuzz {

// The input as a MEDLINE file (any bytes: the reader must not rely on the
// decoding before it), read leniently, strictly and by a taker that
// refuses.
int FuzzMedlineSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return TaggedReadSoundly(qxdb::ReadMedlineSource, qxdb::MedlineLine, text, "fuzz.nbib") ? 0 : 1;
}

}  // namespace qxfuzz
