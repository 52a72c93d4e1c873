// What the readers of tagged exports (MEDLINE, Web of Science) must hand
// on, whatever a file holds; shared by their fuzz targets.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/tagged_lines.h"

namespace qxfuzz {

using TaggedReader = qxdb::Status (*)(const std::string& text, const std::string& file, bool strict,
                                      const qxdb::ReferenceSink& take, qxdb::SourceReport& report);
using TaggedLineOf = qxdb::TaggedLine (*)(std::string_view line);

// Read leniently, the references are sound, each starts at a field line and
// the report counts them; read strictly, the file is refused at one of its
// lines or gives the same references; a taker that refuses the first
// reference stops the reading there.
bool TaggedReadSoundly(TaggedReader reader, TaggedLineOf lineOf, const std::string& text,
                       const std::string& file);

}  // namespace qxfuzz
