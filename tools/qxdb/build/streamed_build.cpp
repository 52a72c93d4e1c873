#include "qxdb/build/streamed_build.h"

namespace qxdb {
namespace {

Status WriteStagedDatabase(const BuildResult& r, StagedDirectory& staged) {
  for (const DatabaseFile& f :
       {DatabaseFile{"QXSYS.COM", false, &r.system}, DatabaseFile{"ACCESS.QX0", true, &r.access},
        DatabaseFile{"TERM.QX0", true, &r.term}, DatabaseFile{"INV.QX0", true, &r.index.bytes}}) {
    if (Status st = staged.Write(f); !st.ok) return st;
  }
  return staged.Commit();
}

}  // namespace

Status StreamedBuild::Open(const std::string& dir, const DatabaseInput& settings) {
  dir_ = dir;
  if (Status st = staged_.Open(dir, settings.system.drive); !st.ok) return st;
  documents_.open(staged_.PathOf("DOC.QX0", true), std::ios::binary | std::ios::trunc);
  if (!documents_) return CannotWrite();
  assembler_.emplace(settings.system, settings.index, settings.capitalKeys, settings.strict,
                     &documents_);
  return Ok();
}

Status StreamedBuild::AddDocument(const SourceDocument& d) {
  if (!assembler_->AddDocument(d).ok) return CannotWrite();
  return Ok();
}

Status StreamedBuild::Finish(BuildResult& result) {
  if (Status st = assembler_->Finish(result); !st.ok) return st;
  documents_.close();
  if (!documents_) return CannotWrite();
  return WriteStagedDatabase(result, staged_);
}

Status StreamedBuild::CannotWrite() const { return Error(dir_ + ": cannot write the database"); }

}  // namespace qxdb
