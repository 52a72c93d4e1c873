// A build that writes DOC.QX0 into a staged directory as the documents come,
// and the other files at the end; nothing is left behind unless Finish
// succeeds. qxdb build and generate go this way, so that they hold no more
// of their input than the document at hand.
//
//   StreamedBuild build;
//   if (Status st = build.Open(dir, settings); !st.ok) ...;
//   for (...) if (Status st = build.AddDocument(d); !st.ok) ...;
//   for (...) build.AddSynonymGroup(g);
//   BuildResult result;
//   Status st = build.Finish(result);  // dir holds the database
//
// The problems of the input are those of database_assembler.h; a failed
// write names dir ("DIR: cannot write the database").
#pragma once

#include <optional>
#include <string>

#include "qxdb/base/new_file.h"
#include "qxdb/build/database_assembler.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/build/database_directory.h"

namespace qxdb {

class StreamedBuild {
 public:
  // settings: everything but the documents and synonym groups; kept: the
  // files the build reads or writes beside the database, none of which may
  // lie inside dir.
  Status Open(const std::string& dir, const DatabaseInput& settings,
              const std::vector<std::string>& kept);
  Status AddDocument(const SourceDocument& d);
  // For a build that goes on in another database: see
  // DatabaseAssembler::AddDocumentIfRoom.
  Status AddDocumentIfRoom(const SourceDocument& d, bool& added);
  void AddSynonymGroup(const SynonymGroup& g) { assembler_->AddSynonymGroup(g); }
  size_t Documents() const { return assembler_ ? assembler_->Documents() : 0; }
  Status Finish(BuildResult& result);
  // Finish in two steps, so that several databases go into place only when
  // all are written: every file in the staged directory, then the rename.
  Status Complete(BuildResult& result);
  Status Commit() { return staged_.Commit(); }

 private:
  Status CannotWrite();

  std::string dir_;
  StagedDirectory staged_;
  NewFile documents_;  // DOC.QX0, removed before the directory goes
  std::optional<DatabaseAssembler> assembler_;
};

}  // namespace qxdb
