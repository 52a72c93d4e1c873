// Collects the keys of all documents and the synonym groups into the keyword
// entries of the index, in index order.
//
// Keys compare byte by byte as unsigned code page 437 codes (no case folding).
// A document stands once under a key however often it gives the key. For a
// group, the main synonym gets a kind-2 entry listing every other member (the
// search passes over the word that started an expansion and takes the main
// synonym's own documents from its kind-0 entry, so listing it would only
// repeat it); every other member gets a kind-3 entry naming the main synonym.
// Entries of one key stand together, the kind-0 entry first.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qxdb/database_input.h"
#include "qxdb/keyword_entry.h"
#include "qxdb/status.h"

namespace qxdb {

class KeywordTable {
 public:
  // Documents must be added in ascending order of their numbers.
  void AddKey(const std::string& key, uint16_t document);

  // names: keys, main synonym first, at least two, all different.
  Status AddGroup(const std::vector<std::string>& names, const Origin& origin);

  std::vector<KeywordEntry> Entries() const;

 private:
  struct Key {
    std::vector<uint16_t> documents;
    std::vector<std::string> groupMembers;  // for a main synonym: the others
    std::string mainSynonym;                // for another member: its main synonym
    Origin groupOrigin;
    bool inGroup = false;
  };
  std::map<std::string, Key> keys_;
};

}  // namespace qxdb
