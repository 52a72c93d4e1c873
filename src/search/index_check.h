// The start-up check of the keyword index INV.QX0.
#pragma once

#include <string>

#include "search/index_file.h"
#include "storage/storage.h"

namespace qx {

inline constexpr const char* kIndexFileName = "INV.QX0";

// Opens the named index file when it exists (it stays open for the run) and
// reads its root block; a root block of a kind other than 0 gives the warning
// "Suchindex fehlerhaft" and nothing else. A missing file is left to the first
// search.
void CheckIndexFile(Storage& st, IndexFile& index, const std::string& name);

}  // namespace qx
