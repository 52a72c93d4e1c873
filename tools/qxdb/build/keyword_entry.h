// One keyword entry of the index before it is laid out in blocks (its layout
// in a block: search/index_format.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/index_format.h"

namespace qxdb {

struct KeywordEntry {
  std::string key;  // code page 437, 1 to 20 bytes
  uint8_t kind = qx::indexfmt::kEntryDocuments;
  // Documents: document numbers, big-endian words; main synonym: the group's
  // names other than the main synonym; synonym: the main synonym's name. Each
  // name is a length byte and its characters.
  std::vector<uint8_t> data;
};

// Size of the unit (a document number or a name) that starts at data[at]; a
// part of an entry always holds whole units.
inline size_t UnitSize(const KeywordEntry& e, size_t at) {
  return e.kind == qx::indexfmt::kEntryDocuments ? qx::indexfmt::kDocumentNumberSize
                                                 : 1 + static_cast<size_t>(e.data[at]);
}

}  // namespace qxdb
