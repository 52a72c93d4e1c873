// The files under tests/tools/qxdb/structured/, written for the tests in the
// shapes the exporters give (a reference manager's CSL-JSON array, a DOI
// registry's answer, EndNote XML with style runs and on one line, Scopus CSV
// now and in an older layout, Web of Science tab-delimited in UTF-16LE), and
// the reading of a text by one of the structured readers.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_encoding.h"
#include "source_read.h"

namespace qxdb {

inline std::string StructuredFixturePath(const std::string& name) {
  return std::string(QX_SOURCE_DIR) + "/tests/tools/qxdb/structured/" + name;
}

// The fixture's text as the build decodes it (a byte order mark decides).
inline std::string StructuredFixture(const std::string& name) {
  std::ifstream in(StructuredFixturePath(name), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string text;
  const Status st = DecodeSourceText(std::move(bytes), SourceEncoding::kUtf8, name, text);
  return st.ok ? text : "";
}

using StructuredReader = Status (*)(const std::string& text, const std::string& file, bool strict,
                                    const ReferenceSink& take, SourceReport& report);

inline Read ReadWith(StructuredReader reader, const std::string& text, const std::string& file,
                     bool strict = false) {
  Read r;
  r.status = reader(
      text, file, strict,
      [&](Reference& ref) {
        r.references.push_back(ref);
        return Ok();
      },
      r.report);
  return r;
}

inline std::vector<std::string> Texts(const std::vector<ReferenceField>& fields) {
  std::vector<std::string> out;
  for (const ReferenceField& f : fields) out.push_back(f.text);
  return out;
}

}  // namespace qxdb
