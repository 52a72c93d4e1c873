// One keyword entry of the index before it is laid out in blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxdb {

struct KeywordEntry {
  std::string key;  // code page 437, 1 to 20 bytes
  uint8_t kind = 0;
  // kind 0: document numbers, big-endian words; kind 2: the group's names
  // other than the main synonym, kind 3: the main synonym's name, each name a
  // length byte and its characters.
  std::vector<uint8_t> data;
};

// Size of the unit (a document number or a name) that starts at data[at]; a
// part of an entry always holds whole units.
inline size_t UnitSize(const KeywordEntry& e, size_t at) {
  return e.kind == 0 ? 2 : 1 + static_cast<size_t>(e.data[at]);
}

}  // namespace qxdb
