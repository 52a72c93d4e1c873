/*
 * Collects pairs of key and document, and synonym groups, and turns them into sorted index entries
 * at the end. A key gets an id when it first comes, through a hash table whose slots answer most
 * lookups alone; its documents go as flat pairs into two parallel arrays, and groups are kept by
 * id. Nothing is sorted until Entries, which ranks the keys once and deals the documents out by
 * rank. Documents must come in ascending order, since both the check for repeats and the order
 * within an entry rest on it.
 */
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

// Wider than the 16-bit document numbers, so no real document can equal it.
constexpr uint32_t kNoDocument = UINT32_MAX;
// The table only doubles from here, so its size stays a power of two and size - 1 works as a mask.
constexpr size_t kFirstSlots = 1024;

// A multiplication carries changes only towards the higher bits; the shifts bring them back down
// to the low ones, which choose the slot.
uint64_t Mixed(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// The hash of a key: its low bits choose the slot, all of them tell the
// keys of one slot apart.
uint32_t HashOf(std::string_view key) {
  // The size goes in because the last bytes are padded with zeros: without it, a key and the same
  // key with a zero byte behind it could hash alike.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
  size_t at = 0;
  for (; at + 8 <= key.size(); at += 8) {
    uint64_t w;
    std::memcpy(&w, key.data() + at, 8);
    h = Mixed(h ^ w);
  }
  uint64_t rest = 0;
  std::memcpy(&rest, key.data() + at, key.size() - at);
  return static_cast<uint32_t>(Mixed(h ^ rest));
}

// The first eight bytes of a key as a big-endian number, zeros after a
// shorter key: keys whose numbers differ compare as the numbers do.
uint64_t LeadingBytes(std::string_view key) {
  // "AB" gives 0x4142000000000000. The cast to unsigned keeps codes from 128 up behind the ASCII
  // ones.
  uint64_t lead = 0;
  for (size_t i = 0; i < 8; ++i) {
    lead = (lead << 8) | (i < key.size() ? static_cast<uint8_t>(key[i]) : 0);
  }
  return lead;
}

}  // namespace

// A key of up to 19 bytes is settled by the slot alone; a longer one is compared whole in
// keyBytes_. The slot must be in use, or the id below would wrap around.
bool KeywordTable::Holds(const Slot& slot, std::string_view key, uint32_t hash) const {
  if (slot.hash != hash) return false;
  if (key.size() <= kSlotBytes) {
    return slot.size == key.size() && std::memcmp(slot.head, key.data(), key.size()) == 0;
  }
  return NameOf(slot.idPlusOne - 1) == key;
}

// Probes onwards until the key or an empty slot turns up. It ends because at most half the slots
// are used; slots_ must not be empty, which Find checks and SlotFor ensures by growing first.
size_t KeywordTable::SlotOf(std::string_view key, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.idPlusOne == 0 || Holds(slot, key, hash)) return at;
  }
}

const KeywordTable::Slot* KeywordTable::Find(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[SlotOf(key, HashOf(key))];
  return slot.idPlusOne == 0 ? nullptr : &slot;
}

// The keys in the old slots all differ, so each moves by its stored hash to the next free place
// without a comparison. References to slots do not outlive this call.
void KeywordTable::Grow() {
  std::vector<Slot> old(slots_.empty() ? kFirstSlots : 2 * slots_.size());
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.idPlusOne == 0) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].idPlusOne != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

KeywordTable::Slot& KeywordTable::SlotFor(std::string_view key, uint32_t hash) {
  // With 1024 slots the 512th key still fits and the 513th doubles the table. Growing comes before
  // the search, so that the reference returned points into the new slots.
  if (2 * (keys_.size() + 1) > slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(key, hash)];
  if (slot.idPlusOne != 0) return slot;
  slot.hash = hash;
  slot.idPlusOne = static_cast<uint32_t>(keys_.size()) + 1;
  slot.lastDocument = kNoDocument;
  // Only sizes up to kSlotBytes are ever compared, so capping a longer one loses nothing.
  slot.size = static_cast<uint8_t>(std::min(key.size(), size_t{UINT8_MAX}));
  std::memcpy(slot.head, key.data(), std::min(key.size(), kSlotBytes));
  // The start is the length of keyBytes_ before the append, so these two lines must keep their
  // order.
  keys_.push_back({static_cast<uint32_t>(keyBytes_.size()), static_cast<uint32_t>(key.size())});
  keyBytes_.append(key);
  return slot;
}

void KeywordTable::AddKeys(const std::vector<std::string>& keys, uint16_t document) {
  // The slots of a few keys are asked for at once, so that their reads from
  // memory overlap rather than wait for each other; the table grows first,
  // so that it keeps them where they were asked for.
  constexpr size_t kAtOnce = 16;
  uint32_t hashes[kAtOnce];
  for (size_t from = 0; from < keys.size(); from += kAtOnce) {
    const size_t n = std::min(kAtOnce, keys.size() - from);
    while (2 * (keys_.size() + n) > slots_.size()) Grow();
    for (size_t i = 0; i < n; ++i) {
      hashes[i] = HashOf(keys[from + i]);
      __builtin_prefetch(&slots_[hashes[i] & (slots_.size() - 1)]);
    }
    for (size_t i = 0; i < n; ++i)
      Add(SlotFor(keys[from + i], hashes[i]), keys[from + i], document);
  }
}

void KeywordTable::AddKey(std::string_view key, uint16_t document) {
  Add(SlotFor(key, HashOf(key)), key, document);
}

// Comparing with the last document alone catches every repeat, as a document's number does not
// come back after a higher one. The first document also pays for the entry's fixed fields and key,
// even when a synonym group made the slot earlier.
void KeywordTable::Add(Slot& slot, std::string_view key, uint16_t document) {
  if (slot.lastDocument == document) return;
  if (slot.lastDocument == kNoDocument) entryBytes_ += ix::kKeywordEntryOverhead + key.size();
  entryBytes_ += ix::kDocumentNumberSize;
  slot.lastDocument = document;
  postingKeys_.push_back(slot.idPlusOne - 1);
  postingDocuments_.push_back(document);
}

Status KeywordTable::AddGroup(const std::vector<std::string>& names, const Origin& origin) {
  // All names are checked before a slot is made, so a refused group leaves the table as it was.
  for (const std::string& name : names) {
    const Slot* slot = Find(name);
    if (slot == nullptr) continue;
    auto role = groups_.find(slot->idPlusOne - 1);
    if (role != groups_.end()) {
      return SourceError(
          origin.file, origin.line,
          "synonym '" + name + "' already belongs to the group of " + Where(role->second.origin));
    }
  }
  // Ids are kept rather than slots, because a later name may make the table grow.
  std::vector<uint32_t> ids;
  for (const std::string& name : names) ids.push_back(SlotFor(name, HashOf(name)).idPlusOne - 1);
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
    const Slot* slot = Find(key);
    // A key known only from a synonym group has no documents entry yet, so it counts as new.
    const bool listed = slot != nullptr && slot->lastDocument != kNoDocument;
    bytes += (listed ? 0 : ix::kKeywordEntryOverhead + key.size()) + ix::kDocumentNumberSize;
  }
  return bytes;
}

std::vector<KeywordEntry> KeywordTable::Entries() const {
  const size_t keys = keys_.size();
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
  // Two inverse mappings: idOf leads from a place in the order to the key, rankOf from the key to
  // its place.
  std::vector<uint32_t> idOf(keys), rankOf(keys);
  for (uint32_t rank = 0; rank < keys; ++rank) {
    idOf[rank] = ordered[rank].id;
    rankOf[ordered[rank].id] = rank;
  }
  std::vector<Ordered>().swap(ordered);
  // Each key's documents, gathered in the keys' order by a counting sort
  // that keeps their own order.
  std::vector<uint32_t> start(keys + 1, 0);
  // Counts go one place further on, so that the sums become starts: 2, 0 and 3 documents give 0,
  // 2, 2, 5, and rank r owns start[r] up to start[r + 1].
  for (uint32_t id : postingKeys_) ++start[rankOf[id] + 1];
  for (size_t rank = 0; rank < keys; ++rank) start[rank + 1] += start[rank];
  std::vector<uint16_t> documents(postingDocuments_.size());
  {
    // A copy moves along as the documents are placed; start itself is still needed for the ranges
    // below.
    std::vector<uint32_t> at(start.begin(), start.end() - 1);
    for (size_t p = 0; p < postingKeys_.size(); ++p) {
      documents[at[rankOf[postingKeys_[p]]]++] = postingDocuments_[p];
    }
  }
  std::vector<bool> grouped(keys, false);
  for (const auto& [id, role] : groups_) grouped[id] = true;

  std::vector<KeywordEntry> entries;
  entries.reserve(keys + groups_.size());
  for (uint32_t rank = 0; rank < keys; ++rank) {
    const uint32_t id = idOf[rank];
    const std::string key(NameOf(id));
    // A key that came only from a synonym group has an empty range and gets no documents entry.
    if (start[rank + 1] > start[rank]) {
      KeywordEntry e{key, ix::kEntryDocuments, {}};
      e.data.resize(2 * (start[rank + 1] - start[rank]));
      for (uint32_t p = start[rank]; p < start[rank + 1]; ++p) {
        qx::PutBE16(&e.data[2 * (p - start[rank])], documents[p]);
      }
      entries.push_back(std::move(e));
    }
    if (!grouped[id]) continue;
    const auto role = groups_.find(id);
    if (role == groups_.end()) continue;
    // Only the main synonym has others, which holds because a group has at least two names.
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
