// Reads source files by their extension: .qxt plain text, .ris RIS records;
// and the synonym file.
#pragma once

#include <string>
#include <vector>

#include "qxdb/database_input.h"
#include "qxdb/status.h"

namespace qxdb {

Status LoadSourceFile(const std::string& path, std::vector<SourceDocument>& documents);

Status LoadSynonymFile(const std::string& path, std::vector<SynonymGroup>& groups);

}  // namespace qxdb
