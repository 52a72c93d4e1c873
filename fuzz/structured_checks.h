// What every reader of structured exports (CSL-JSON, EndNote XML, Scopus
// CSV, Web of Science tab-delimited) must hold on any input: read leniently,
// it hands on sound references (reference_checks.h) and counts them, or
// refuses the file at one of its lines; read strictly, it gives the same
// references when the lenient reading skipped nothing, and otherwise
// refuses at one of the lines.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"

namespace qxfuzz {

using StructuredReader = qxdb::Status (*)(const std::string& text, const std::string& file,
                                          bool strict, const qxdb::ReferenceSink& take,
                                          qxdb::SourceReport& report);

bool StructuredReadingSound(StructuredReader reader, const std::string& text,
                            const std::string& file);

}  // namespace qxfuzz
