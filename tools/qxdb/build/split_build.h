// A build from streamed documents that, with split, goes on in DIR-2,
// DIR-3 ... when DIR is full (DOC.QX0 has no record left for the next
// document, or its keys would leave INV.QX0 with more blocks than the search
// can number), each a complete database with the settings and every
// synonym group. Without split it is one StreamedBuild, and a full database
// fails as that one does.
//
//   SplitBuild build;
//   if (Status st = build.Open(dir, settings, kept, groups, split); !st.ok) ...;
//   for (...) if (Status st = build.AddDocument(d); !st.ok) ...;
//   std::vector<BuiltDatabase> built;
//   Status st = build.Finish(built);  // dir, dir-2 ... in place
//
// Every database is written into its staged directory first and put in
// place only when all are written, so that a failure leaves none behind.
// Each DIR-n is placed by the rules of replaced_directory.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qxdb/build/streamed_build.h"

namespace qxdb {

struct BuiltDatabase {
  std::string dir;
  BuildResult result;  // INV.QX0's bytes let go, its blocks kept in result.index.blocks
};

// "DIR" for the first database, "DIR-2", "DIR-3" ... for the others.
std::string SplitDatabaseDir(const std::string& dir, size_t number);

class SplitBuild {
 public:
  Status Open(const std::string& dir, const DatabaseInput& settings,
              const std::vector<std::string>& kept, const std::vector<SynonymGroup>& groups,
              bool split);
  Status AddDocument(const SourceDocument& d);
  // Documents added, to every database.
  size_t Documents() const { return documents_; }
  // One entry per database written; on a failure the last is the database
  // that failed, with what its result says of the failure.
  Status Finish(std::vector<BuiltDatabase>& built);

 private:
  Status OpenNext();
  Status CompleteLast();

  std::string dir_;
  DatabaseInput settings_;
  std::vector<std::string> kept_;
  std::vector<SynonymGroup> groups_;
  bool split_ = false;
  size_t documents_ = 0;
  std::vector<std::unique_ptr<StreamedBuild>> builds_;
  std::vector<BuiltDatabase> built_;  // of the builds completed
  Status failure_;                    // of completing one when the next began
};

}  // namespace qxdb
