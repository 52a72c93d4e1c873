// RIS files as reference managers export them (.ris, UTF-8).
//
// A record runs from TY to ER; each field is a line "XX  - value", and a line
// without a tag continues the field before it. Used tags: TI/T1 title, AU/A1
// authors, PY/Y1 year, JO/T2 journal, KW keywords (one per line, ';' also
// separates), AB/N2 abstract; the others are ignored. The document text is a
// citation: the title, the authors joined by "; ", the year and the journal
// ("1999, Zeitschrift für Bahnwesen"), then the abstract wrapped to lines of at
// most 78 characters; lines with nothing to show are left out.
#pragma once

#include <string>
#include <vector>

#include "qxdb/database_input.h"
#include "qxdb/status.h"

namespace qxdb {

inline constexpr size_t kRisAbstractWidth = 78;

Status ParseRisSource(const std::string& text, const std::string& file,
                      std::vector<SourceDocument>& documents);

}  // namespace qxdb
