#include "qxdb/build/keyword_table.h"

#include <algorithm>

#include "search/index_format.h"
#include "storage/byte_order.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

void PutName(std::vector<uint8_t>& data, const std::string& name) {
  data.push_back(static_cast<uint8_t>(name.size()));
  data.insert(data.end(), name.begin(), name.end());
}

std::string Where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

constexpr uint32_t kNoDocument = UINT32_MAX;

}  // namespace

uint32_t KeywordTable::IdOf(const std::string& key) {
  const auto [it, added] = ids_.try_emplace(key, static_cast<uint32_t>(names_.size()));
  if (added) {
    names_.push_back(&it->first);
    lastDocument_.push_back(kNoDocument);
  }
  return it->second;
}

void KeywordTable::AddKey(const std::string& key, uint16_t document) {
  const uint32_t id = IdOf(key);
  if (lastDocument_[id] == document) return;
  if (lastDocument_[id] == kNoDocument) entryBytes_ += ix::kKeywordEntryOverhead + key.size();
  entryBytes_ += ix::kDocumentNumberSize;
  lastDocument_[id] = document;
  postingKeys_.push_back(id);
  postingDocuments_.push_back(document);
}

Status KeywordTable::AddGroup(const std::vector<std::string>& names, const Origin& origin) {
  for (const std::string& name : names) {
    auto it = ids_.find(name);
    if (it == ids_.end()) continue;
    auto role = groups_.find(it->second);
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
    const auto it = ids_.find(key);
    const bool listed = it != ids_.end() && lastDocument_[it->second] != kNoDocument;
    bytes += (listed ? 0 : ix::kKeywordEntryOverhead + key.size()) + ix::kDocumentNumberSize;
  }
  return bytes;
}

std::vector<KeywordEntry> KeywordTable::Entries() const {
  const size_t keys = names_.size();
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
  std::vector<uint32_t> order(keys);
  for (uint32_t id = 0; id < keys; ++id) order[id] = id;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return *names_[a] < *names_[b]; });

  std::vector<KeywordEntry> entries;
  entries.reserve(keys + groups_.size());
  for (uint32_t id : order) {
    const std::string& key = *names_[id];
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
      for (uint32_t other : role->second.others) PutName(e.data, *names_[other]);
      entries.push_back(std::move(e));
    } else {
      KeywordEntry e{key, ix::kEntrySynonym, {}};
      PutName(e.data, *names_[role->second.mainSynonym]);
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

}  // namespace qxdb
