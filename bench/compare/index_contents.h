// What INV.QX0 holds, read once in leaf order for choosing the words of the
// scenarios: every keyword entry with its kind, its documents (kind 0) or
// names (kinds 2 and 3) gathered over its parts, and the synonym groups.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace qxbench {

using DocumentSet = std::bitset<32768>;

struct IndexKey {
  std::string key;
  uint8_t kind = 0;
  std::vector<uint16_t> documents;  // kind 0
  std::vector<std::string> names;   // kinds 2 and 3
};

struct IndexContents {
  std::vector<IndexKey> keys;  // in leaf order
  DocumentSet allDocuments;    // carried by some kind-0 entry
};

bool ReadIndexContents(const std::vector<uint8_t>& inv, IndexContents& contents,
                       std::string& error);

// The documents a search value without synonyms takes: an exact key, or a
// literal prefix followed by one `*`.
DocumentSet DocumentsOf(const IndexContents& contents, const std::string& value);

}  // namespace qxbench
