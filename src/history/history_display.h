// GESCHichte: the steps that led to the current selection, oldest first, each
// with its command, search value and number of documents.
#pragma once

#include "history/history_file.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

// Clears the screen and lists steps historyCount down to 0 (the current
// selection), each from its last list record. Stops at a reported failure.
void ShowHistory(Storage& st, HistoryFile& history, const SystemRecord& config);

}  // namespace qx
