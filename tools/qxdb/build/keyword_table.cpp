#include "qxdb/build/keyword_table.h"

#include <algorithm>
#include <cstring>

#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

void PutName(std::vector<uint8_t>& data, std::string_view name) {
  data.push_back(static_cast<uint8_t>(name.size()));
  data.insert(data.end(), name.begin(), name.end());
}

std::string Where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

constexpr uint32_t kNoDocument = UINT32_MAX;
constexpr uint32_t kNoKey = UINT32_MAX;
constexpr size_t kFirstSlots = 1024;

uint64_t Mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// A hash whose low bits choose the slot and whose high half tells keys of
// one slot apart.
uint64_t HashOf(std::string_view key) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    uint64_t w;
    std::memcpy(&w, key.data() + at, 8);
    h = Mixed(h ^ w);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, key.data() + at, key.size() - at);
  return Mixed(h ^ rest);
}

uint64_t SlotValue(uint64_t hash, uint32_t id) { return (hash & ~uint64_t{UINT32_MAX}) | (id + 1); }

// The first eight bytes of a key as a big-endian number, zeros after a
// shorter key: keys whose numbers differ compare as the numbers do.
uint64_t LeadingBytes(std::string_view key) {
  uint64_t lead = 0;
  for (size_t i = 0; i < 8; ++i) {
    lead = (lead << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0);
  }
  return lead;
}

}  // namespace

size_t KeywordTable::SlotOf(std::string_view key, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint64_t tag = hash & ~uint64_t{UINT32_MAX};
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint64_t slot = slots_[at];
    if (slot == 0) return at;
    if ((slot & ~uint64_t{UINT32_MAX}) == tag &&
        NameOf(static_cast<uint32_t>(slot & UINT32_MAX) - 1) == key) {
      return at;
    }
  }
}

uint32_t KeywordTable::Find(std::string_view key) const {
  if (slots_.empty()) return kNoKey;
  const uint64_t slot = slots_[SlotOf(key, HashOf(key))];
  return slot == 0 ? kNoKey : static_cast<uint32_t>(slot & UINT32_MAX) - 1;
}

void KeywordTable::Grow() {
  slots_.assign(slots_.empty() ? kFirstSlots : 2 * slots_.size(), 0);
  const size_t mask = slots_.size() - 1;
  for (uint32_t id = 0; id < keys_.size(); ++id) {
    const uint64_t hash = HashOf(NameOf(id));
    size_t at = hash & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = SlotValue(hash, id);
  }
}

uint32_t KeywordTable::IdOf(std::string_view key) {
  if (2 * (keys_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = HashOf(key);
  const size_t at = SlotOf(key, hash);
  if (slots_[at] != 0) return static_cast<uint32_t>(slots_[at] & UINT32_MAX) - 1;
  const uint32_t id = static_cast<uint32_t>(keys_.size());
  keys_.push_back(
      {static_cast<uint32_t>(keyBytes_.size()), static_cast<uint32_t>(key.size()), kNoDocument});
  keyBytes_.append(key);
  slots_[at] = SlotValue(hash, id);
  return id;
}

void KeywordTable::AddKey(std::string_view key, uint16_t document) {
  const uint32_t id = IdOf(key);
  Key& k = keys_[id];
  if (k.lastDocument == document) return;
  if (k.lastDocument == kNoDocument) entryBytes_ += ix::kKeywordEntryOverhead + key.size();
  entryBytes_ += ix::kDocumentNumberSize;
  k.lastDocument = document;
  postingKeys_.push_back(id);
  postingDocuments_.push_back(document);
}

Status KeywordTable::AddGroup(const std::vector<std::string>& names, const Origin& origin) {
  for (const std::string& name : names) {
    const uint32_t id = Find(name);
    if (id == kNoKey) continue;
    auto role = groups_.find(id);
    if (role != groups_.end()) {
      return SourceError(
          origin.file, origin.line,
          "synonym '" + name + "' already belongs to the group of " + Where(role->second.origin));
    }
  }
  std::vector<uint32_t> ids;
  for (const std::string& name : names) ids.push_back(IdOf(name));
  // The main synonym's entry names the others, each of them names it.
  for (size_t i = 0; i < names.size(); ++i) {
    entryBytes_ += ix::kKeywordEntryOverhead + 2 * names[i].size() + 2;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    GroupRole& role = groups_[ids[i]];
    role.origin = origin;
    if (i == 0) {
      role.others.assign(ids.begin() + 1, ids.end());
    } else {
      role.mainSynonym = ids[0];
    }
  }
  return Ok();
}

size_t KeywordTable::BytesIfAdded(const std::vector<std::string>& keys) const {
  size_t bytes = 0;
  for (const std::string& key : keys) {
    const uint32_t id = Find(key);
    const bool listed = id != kNoKey && keys_[id].lastDocument != kNoDocument;
    bytes += (listed ? 0 : ix::kKeywordEntryOverhead + key.size()) + ix::kDocumentNumberSize;
  }
  return bytes;
}

std::vector<KeywordEntry> KeywordTable::Entries() const {
  const size_t keys = keys_.size();
  // Each key's documents, gathered by a counting sort that keeps their order.
  std::vector<uint32_t> start(keys + 1, 0);
  for (uint32_t id : postingKeys_) ++start[id + 1];
  for (size_t id = 0; id < keys; ++id) start[id + 1] += start[id];
  std::vector<uint16_t> documents(postingDocuments_.size());
  {
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (size_t p = 0; p < postingKeys_.size(); ++p) {
      documents[at[postingKeys_[p]]++] = postingDocuments_[p];
    }
  }
  // Sorted by the keys' leading bytes, held beside their ids, and by the
  // whole keys only where those are the same.
  struct Ordered {
    uint64_t lead;
    uint32_t id;
  };
  std::vector<Ordered> ordered(keys);
  for (uint32_t id = 0; id < keys; ++id) ordered[id] = {LeadingBytes(NameOf(id)), id};
  std::sort(ordered.begin(), ordered.end(), [&](const Ordered& a, const Ordered& b) {
    return a.lead != b.lead ? a.lead < b.lead : NameOf(a.id) < NameOf(b.id);
  });

  std::vector<KeywordEntry> entries;
  entries.reserve(keys + groups_.size());
  for (const Ordered& o : ordered) {
    const uint32_t id = o.id;
    const std::string key(NameOf(id));
    if (start[id + 1] > start[id]) {
      KeywordEntry e{key, ix::kEntryDocuments, {}};
      e.data.reserve(2 * (start[id + 1] - start[id]));
      for (uint32_t p = start[id]; p < start[id + 1]; ++p) qx::AppendBE16(e.data, documents[p]);
      entries.push_back(std::move(e));
    }
    const auto role = groups_.find(id);
    if (role == groups_.end()) continue;
    if (!role->second.others.empty()) {
      KeywordEntry e{key, ix::kEntryMainSynonym, {}};
      for (uint32_t other : role->second.others) PutName(e.data, NameOf(other));
      entries.push_back(std::move(e));
    } else {
      KeywordEntry e{key, ix::kEntrySynonym, {}};
      PutName(e.data, NameOf(role->second.mainSynonym));
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

}  // namespace qxdb
