// What reading one source text gave: the status, the references and the
// report with its warnings; shared by the RIS and BibTeX reading tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/source_report.h"

namespace qxdb {

struct Read {
  Status status;
  std::vector<Reference> references;
  SourceReport report;

  std::string Warnings() const {
    std::ostringstream s;
    report.warnings.Print(s);
    return s.str();
  }
};

inline std::vector<std::string> KeywordTexts(const Reference& r) {
  std::vector<std::string> out;
  for (const SourceKeyword& k : r.keywords) out.push_back(k.text);
  return out;
}

}  // namespace qxdb
