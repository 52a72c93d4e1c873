#include "qxdb/sources/tagged_reading.h"

#include <algorithm>

#include "qxdb/sources/html_entities.h"
#include "qxdb/sources/stand_in_title.h"

namespace qxdb {

TaggedReading::TaggedReading(const std::string& file, bool strict, const ReferenceSink& take,
                             SourceReport& report)
    : file_(file), strict_(strict), take_(take), report_(report), index_(report.files.size()) {
  report_.files.push_back({file, 0, {}});
}

Status TaggedReading::Take(Reference& r) {
  DecodeReferenceEntities(r);
  if (r.title.text.empty() && !GiveStandInTitle(r)) return Skip(r.origin.line, kNothingUsable);
  ++report_.files[index_].records;
  return take_(r);
}

std::vector<SourceKeyword> KeywordsOfTags(const TaggedRecord& record,
                                          std::initializer_list<std::string_view> tags,
                                          const std::string& file) {
  std::vector<SourceKeyword> keywords;
  for (const TaggedField& f : record.fields) {
    if (std::find(tags.begin(), tags.end(), f.tag) == tags.end()) continue;
    for (std::string& k : SplitItemsKeepingReferences(f.Joined(), ";")) {
      keywords.push_back({std::move(k), {file, f.line}});
    }
  }
  return keywords;
}

Status TaggedReading::Skip(int line, const std::string& what) {
  if (strict_) return SourceError(file_, line, "record " + what);
  report_.Skip(file_, line, what);
  return Ok();
}

Status TaggedReading::Problem(int line, const std::string& error, const std::string& kind,
                              const std::string& warning) {
  if (strict_) return SourceError(file_, line, error);
  report_.warnings.Add(kind, file_ + ":" + std::to_string(line) + ": " + warning);
  return Ok();
}

}  // namespace qxdb
