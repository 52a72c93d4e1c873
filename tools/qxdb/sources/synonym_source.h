// The synonym file: one group per line, the main synonym first, the members
// separated by blanks or ';'. Lines beginning with '#' and empty lines are
// ignored. Each name is normalised like a key and must give one key.
#pragma once

#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/source_document.h"

namespace qxdb {

Status ParseSynonymSource(const std::string& text, const std::string& file,
                          std::vector<SynonymGroup>& groups);

}  // namespace qxdb
