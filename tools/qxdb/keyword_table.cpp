/*
 * Gathers, for each key, the documents that give it and its role in a synonym group, then writes
 * both out as index entries. AddKey and AddGroup fill the same map and may be called in any order
 * relative to each other, so a key can have documents, a group role or both. Entries only reads
 * the map.
 */
#include "qxdb/keyword_table.h"

#include "storage/byte_order.h"

namespace qxdb {
namespace {

// The length goes into a single byte, so a name must not be longer than 255 characters.
void PutName(std::vector<uint8_t>& data, const std::string& name) {
  data.push_back(static_cast<uint8_t>(name.size()));
  data.insert(data.end(), name.begin(), name.end());
}

std::string Where(const Origin& o) { return o.file + ":" + std::to_string(o.line); }

}  // namespace

void KeywordTable::AddKey(const std::string& key, uint16_t document) {
  std::vector<uint16_t>& docs = keys_[key].documents;
  // Comparing with the last number alone is enough because documents arrive in ascending order: 3,
  // 3, 5 is stored as 3, 5.
  if (docs.empty() || docs.back() != document) docs.push_back(document);
}

Status KeywordTable::AddGroup(const std::vector<std::string>& names, const Origin& origin) {
  // All names are checked before any is entered, so a refused group leaves the table as it was.
  for (const std::string& name : names) {
    auto it = keys_.find(name);
    if (it != keys_.end() && it->second.inGroup) {
      return SourceError(origin.file, origin.line,
                         "synonym '" + name + "' already belongs to the group of " +
                             Where(it->second.groupOrigin));
    }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    Key& k = keys_[names[i]];
    k.inGroup = true;
    k.groupOrigin = origin;
    if (i == 0) {
      k.groupMembers.assign(names.begin() + 1, names.end());
    } else {
      k.mainSynonym = names[0];
    }
  }
  return Ok();
}

std::vector<KeywordEntry> KeywordTable::Entries() const {
  std::vector<KeywordEntry> entries;
  entries.reserve(keys_.size());
  // std::string compares its characters as unsigned bytes, so the map already yields the keys in
  // index order.
  for (const auto& [key, k] : keys_) {
    if (!k.documents.empty()) {
      KeywordEntry e{key, 0, {}};
      e.data.reserve(2 * k.documents.size());
      for (uint16_t d : k.documents) {
        qx::AppendBE16(e.data, d);
      }
      entries.push_back(std::move(e));
    }
    if (!k.groupMembers.empty()) {
      KeywordEntry e{key, 2, {}};
      for (const std::string& name : k.groupMembers) PutName(e.data, name);
      entries.push_back(std::move(e));
    } else if (!k.mainSynonym.empty()) {
      KeywordEntry e{key, 3, {}};
      PutName(e.data, k.mainSynonym);
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

}  // namespace qxdb
