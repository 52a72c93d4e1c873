#include "qxdb/build/split_build.h"

namespace qxdb {

std::string SplitDatabaseDir(const std::string& dir, size_t number) {
  if (number <= 1) return dir;
  // "db/" names the directory db: the number goes behind its name.
  std::string base = dir;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "-" + std::to_string(number);
}

Status SplitBuild::Open(const std::string& dir, const DatabaseInput& settings,
                        const std::vector<std::string>& kept,
                        const std::vector<SynonymGroup>& groups, bool split) {
  dir_ = dir;
  settings_ = settings;
  settings_.documents.clear();
  settings_.synonyms.clear();
  kept_ = kept;
  groups_ = groups;
  split_ = split;
  return OpenNext();
}

// The groups come first: each database has them all, and its keys' bytes
// count them from the start.
Status SplitBuild::OpenNext() {
  builds_.push_back(std::make_unique<StreamedBuild>());
  const std::string dir = SplitDatabaseDir(dir_, builds_.size());
  if (Status st = builds_.back()->Open(dir, settings_, kept_); !st.ok) return st;
  for (const SynonymGroup& g : groups_) builds_.back()->AddSynonymGroup(g);
  return Ok();
}

Status SplitBuild::AddDocument(const SourceDocument& d) {
  ++documents_;
  if (!split_) return builds_.back()->AddDocument(d);
  if (!failure_.ok) return Ok();
  bool added = false;
  if (Status st = builds_.back()->AddDocumentIfRoom(d, added); !st.ok || added) return st;
  // A database that cannot be completed (the first document too large for
  // any, a strict keyword) is what Finish reports.
  if (failure_ = CompleteLast(); !failure_.ok) return Ok();
  if (Status st = OpenNext(); !st.ok) return st;
  // The first document of a database is always taken.
  return builds_.back()->AddDocumentIfRoom(d, added);
}

Status SplitBuild::CompleteLast() {
  built_.push_back({SplitDatabaseDir(dir_, builds_.size()), {}});
  BuildResult& r = built_.back().result;
  if (Status st = builds_.back()->Complete(r); !st.ok) return st;
  // The file is written; a build of several databases holds none whole.
  std::vector<uint8_t>().swap(r.index.bytes);
  return Ok();
}

Status SplitBuild::Finish(std::vector<BuiltDatabase>& built) {
  Status st = failure_.ok ? CompleteLast() : failure_;
  for (size_t i = 0; st.ok && i < builds_.size(); ++i) st = builds_[i]->Commit();
  built = std::move(built_);
  return st;
}

}  // namespace qxdb
