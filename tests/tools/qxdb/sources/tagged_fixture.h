// The tagged exports written for the tests (fixtures/) and a reading of one
// through a reader that hands on each reference as it ends (KeywordTexts
// comes from source_read.h).
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "tools/qxdb/sources/source_read.h"

namespace qxdb {

inline std::string FixturePath(const std::string& name) {
  return std::string(QX_SOURCE_DIR) + "/tests/tools/qxdb/fixtures/" + name;
}

// The bytes come as they stand, without decoding. A file that cannot be opened gives an empty
// string rather than an error, so a wrong name shows up in the expectations of the test that uses
// it.
inline std::string FixtureText(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using TaggedReader = Status (*)(const std::string& text, const std::string& file, bool strict,
                                const ReferenceSink& take, SourceReport& report);

struct TaggedRead {
  Status status;
  std::vector<Reference> references;
  SourceReport report;

  // The warnings as one text in the order the report prints them, so a test can compare wording,
  // line numbers and order at once.
  std::string Warnings() const {
    std::ostringstream s;
    report.warnings.Print(s);
    return s.str();
  }
};

inline TaggedRead ReadTagged(TaggedReader reader, const std::string& text, const std::string& file,
                             bool strict = false) {
  TaggedRead r;
  // References taken before a failure stay in r.references beside the failed status, so a test has
  // to look at the status before it relies on the list.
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
