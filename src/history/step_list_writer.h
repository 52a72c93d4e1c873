// Writing the document list of a search step into consecutive step-list
// records of BOOL.QX0.
#pragma once

#include <cstdint>
#include <functional>

#include "history/history_file.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

// Yields the next document number, in ascending order; false after the last.
using DocumentSource = std::function<bool(uint16_t& document)>;
// Yields the next document numbers, ascending, at most room of them: their
// count, 0 after the last.
using DocumentBatchSource = std::function<size_t(uint16_t* documents, size_t room)>;

struct StepListWritten {
  uint16_t first = 0;    // first record written
  uint16_t records = 0;  // records written
  uint16_t count = 0;    // documents placed in the list
};

// A FINDEN list starts at record 1; a refining step's list lies behind the
// selection it refines. With no documents nothing is written. A failed write
// is reported (fatal) and no further number is stored.
StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentSource& next);
// The same with the numbers taken from the source a batch at a time.
StepListWritten WriteStepList(Storage& st, HistoryFile& history, uint8_t command,
                              const SearchValue& value, const DocumentBatchSource& next);

}  // namespace qx
