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
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"
#include "qxdb/build/keyword_entry.h"

namespace qxdb {

// The most names a synonym group may have. With synonym search on, every
// member a search takes expands the whole group, a descent of the index per
// name, so a prefix that all members share costs the square of the group's
// size in descents (bench/synonym_group_bench.cpp measures it at this limit).
inline constexpr size_t kMostSynonymNames = 200;

class KeywordTable {
 public:
  // Documents must be added in ascending order of their numbers.
  void AddKey(std::string_view key, uint16_t document);
  // The same for each of keys, in their order.
  void AddKeys(const std::vector<std::string>& keys, uint16_t document);

  // names: keys, main synonym first, at least two, all different.
  Status AddGroup(const std::vector<std::string>& names, const Origin& origin);

  std::vector<KeywordEntry> Entries() const;

  // The bytes the entries take in the leaves (their keys, the fields of a
  // part, the documents and names), and what adding one document of keys
  // would add to them.
  size_t EntryBytes() const { return entryBytes_; }
  size_t BytesIfAdded(const std::vector<std::string>& keys) const;

 private:
  // What a synonym group says of one of its names.
  struct GroupRole {
    std::vector<uint32_t> others;  // for the main synonym: the other members
    uint32_t mainSynonym = 0;      // for another member
    Origin origin;
  };

  // Where a key's bytes stand in keyBytes_.
  struct Key {
    uint32_t start = 0;
    uint32_t size = 0;
  };

  // A place of the table of keys: the key's hash, its id plus one (0: the
  // slot is empty), the document added last under it (if any), its size and
  // its first bytes, so that finding a key mostly reads its slot alone, one
  // half of a cache line.
  static constexpr size_t kSlotBytes = 19;
  struct alignas(32) Slot {
    uint32_t hash = 0;
    uint32_t idPlusOne = 0;
    uint32_t lastDocument = 0;
    uint8_t size = 0;
    char head[kSlotBytes] = {};
  };
  static_assert(sizeof(Slot) == 32);

  std::string_view NameOf(uint32_t id) const {
    return std::string_view(keyBytes_).substr(keys_[id].start, keys_[id].size);
  }
  bool Holds(const Slot& slot, std::string_view key, uint32_t hash) const;
  // The slot of key (its own, or the empty one where it would go).
  size_t SlotOf(std::string_view key, uint32_t hash) const;
  // The slot of a key the table holds, or nullptr.
  const Slot* Find(std::string_view key) const;
  // The slot of key, made for it if the table lacks it; hash: HashOf(key).
  Slot& SlotFor(std::string_view key, uint32_t hash);
  void Add(Slot& slot, std::string_view key, uint16_t document);
  void Grow();

  // Keys are numbered in the order they first come; the index sorts them at
  // the end. They are found by an open-addressed table of slots (a power of
  // two of them, at most half used), and their bytes stand one after the
  // other. A document of a key is one pair of entries in postingKeys_ and
  // postingDocuments_, in the order added, so that a key's documents stay
  // ascending without a list per key.
  std::vector<Slot> slots_;
  std::string keyBytes_;
  std::vector<Key> keys_;  // by id
  std::vector<uint32_t> postingKeys_;
  std::vector<uint16_t> postingDocuments_;
  std::unordered_map<uint32_t, GroupRole> groups_;
  size_t entryBytes_ = 0;
};

}  // namespace qxdb
