/*
 * Collects keywords by walking the fields in record order, so the order of the tags given plays no
 * part.
 */
#include "qxdb/sources/tagged_reading.h"

#include <algorithm>

#include "qxdb/sources/html_entities.h"

namespace qxdb {

std::vector<SourceKeyword> KeywordsOfTags(const TaggedRecord& record,
                                          std::initializer_list<std::string_view> tags,
                                          const std::string& file) {
  std::vector<SourceKeyword> keywords;
  for (const TaggedField& f : record.fields) {
    if (std::find(tags.begin(), tags.end(), f.tag) == tags.end()) continue;
    // Joining the lines first lets a keyword that wraps over two of them come out whole.
    for (std::string& k : SplitItemsKeepingReferences(f.Joined(), ";")) {
      keywords.push_back({std::move(k), {file, f.line}});
    }
  }
  return keywords;
}

}  // namespace qxdb
