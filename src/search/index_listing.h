// INDEX: the keywords of the index from a word on, 23 to a page, each with
// the number of documents that carry it, or " (S)" for the names of synonym
// groups.
#pragma once

#include "search/index_file.h"
#include "storage/search_value.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

inline constexpr int kIndexPageLines = 23;

// Starts at the first key not smaller than the value's literal prefix (a
// bare INDEX at the first key). After each full page with more keys behind
// it asks "Genug gesehen? "; a yes ends the listing. At the end of the index
// "Ende. Keine Worte mehr". A report ends the listing at once.
void ListIndex(Storage& st, IndexFile& index, const SystemRecord& config, const SearchValue& value);

}  // namespace qx
