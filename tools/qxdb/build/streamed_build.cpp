/*
 * Streams documents through one assembler into DOC.QX0 in a staged directory, then writes the four
 * other files from the result the assembler hands back. Open has to succeed first, since it
 * creates the assembler the other calls dereference; Finish, or Complete followed by Commit, ends
 * the build. A failure while DOC.QX0 is written is reported against its staged path.
 */
#include "qxdb/build/streamed_build.h"

#include "documents/document_format.h"

namespace qxdb {
namespace {

Status WriteStagedDatabase(const BuildResult& r, StagedDirectory& staged) {
  for (const DatabaseFile& f :
       {DatabaseFile{"QXSYS.COM", false, &r.system}, DatabaseFile{"ACCESS.QX0", true, &r.access},
        DatabaseFile{"TERM.QX0", true, &r.term}, DatabaseFile{"INV.QX0", true, &r.index.bytes}}) {
    if (Status st = staged.Write(f); !st.ok) return st;
  }
  return Ok();
}

}  // namespace

Status StreamedBuild::Open(const std::string& dir, const DatabaseInput& settings,
                           const std::vector<std::string>& kept) {
  dir_ = dir;
  if (Status st = staged_.Open(dir, settings.system.drive, kept); !st.ok) return st;
  const std::string path = staged_.PathOf("DOC.QX0", true);
  if (Status st = documents_.Create(path); !st.ok) return staged_.FileFailed(path, st);
  // The assembler is given a pointer to the stream of documents_, so the file has to be created
  // before this point.
  assembler_.emplace(settings.system, settings.index, settings.capitalKeys, settings.strict,
                     &documents_.out(), settings.keys, settings.titleKeys,
                     qx::docfmt::kFirstDocument, settings.textFields);
  return Ok();
}

Status StreamedBuild::AddDocument(const SourceDocument& d) {
  if (!assembler_->AddDocument(d).ok) return CannotWrite();
  return Ok();
}

Status StreamedBuild::AddDocumentIfRoom(const SourceDocument& d, bool& added) {
  if (!assembler_->AddDocumentIfRoom(d, added).ok) return CannotWrite();
  return Ok();
}

Status StreamedBuild::Finish(BuildResult& result) {
  if (Status st = Complete(result); !st.ok) return st;
  return Commit();
}

Status StreamedBuild::Complete(BuildResult& result) {
  if (Status st = assembler_->Finish(result); !st.ok) {
    // A full disk shows in the assembler's own flush of DOC.QX0.
    return documents_.out() ? st : CannotWrite();
  }
  if (Status st = documents_.Close(); !st.ok) {
    return staged_.FileFailed(staged_.PathOf("DOC.QX0", true), st);
  }
  // Reached only after a good close, so a DOC.QX0 that failed to close is not marked as kept.
  documents_.Keep();
  return WriteStagedDatabase(result, staged_);
}

Status StreamedBuild::CannotWrite() {
  const std::string path = staged_.PathOf("DOC.QX0", true);
  // Closing first may bring up a more exact cause; the general text serves only when the close
  // itself succeeds.
  const Status closed = documents_.Close();
  return staged_.FileFailed(path, closed.ok ? Error(path + ": cannot be written") : closed);
}

}  // namespace qxdb
