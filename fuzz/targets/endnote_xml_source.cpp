#include "qxdb/sources/endnote_xml_source.h"

#include <string>

#include "fuzz_targets.h"
#include "structured_checks.h"

namespace qxfuzz {

// An EndNote XML file, read leniently and strictly (any bytes: the reader must not
// rely on the decoding before it).
int FuzzEndnoteXmlSource(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  return StructuredReadingSound(qxdb::ReadEndnoteXmlSource, text, "fuzz.xml") ? 0 : 1;
}

}  // namespace qxfuzz
