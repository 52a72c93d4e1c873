/*
 * Opens a database for a change under two locks and lets it go again. Hold sets up the file
 * system, reads the system record for the drive letter, then locks BOOL.QX0 before ACCESS.QX0; the
 * other methods rely on the storage and system record it filled. Release undoes this and also runs
 * from the destructor, so a caller need not clean up after a Hold that stopped halfway.
 * MarkRevisionUnderWay needs a held database and comes before the caller's first change.
 */
#include "qxdb/build/held_database.h"

#include <fcntl.h>
#include <unistd.h>

#include "documents/document_files.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/header_records.h"
#include "platform/cp437.h"
#include "storage/data_file_name.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

constexpr char kHistoryFile[] = "BOOL.QX0";
constexpr uint16_t kLockRecordSize = 512;

}  // namespace

std::string HeldDatabase::DataFile(const std::string& name) const {
  return qx::DataFileName(system_.dataDrive, name);
}

std::string HeldDatabase::Shown(const std::string& name) const {
  return dir_ + "/" + std::string(1, system_.dataDrive) + "/" + name;
}

void HeldDatabase::SyncDriveDirectory() const {
  const int fd = ::open((dir_ + "/" + std::string(1, system_.dataDrive)).c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Turns what the storage layer wrote to the console into one error line and clears the fatal flag,
// which would otherwise still be set for later calls. When the text has no newline, find gives
// npos and substr keeps all of it.
Status HeldDatabase::Fail(const std::string& what) {
  const std::string written = console_.TakeOutput();
  st_.fatalFlag = false;
  const std::string report = qx::Cp437ToUtf8(written.substr(0, written.find('\n')));
  return Error(what + (report.empty() ? "" : ": " + report));
}

Status HeldDatabase::Hold(const std::string& dir, const HoldOptions& options) {
  dir_ = dir;
  host_ = std::make_unique<qx::HostFileSystem>(dir);
  st_.fs = host_.get();
  // The fault layer is built on *host_; host_ is declared before faults_ and so is destroyed after
  // it.
  if (options.faults != nullptr) {
    faults_ = std::make_unique<qx::FaultFileSystem>(*host_, *options.faults, options.killHook);
    st_.fs = faults_.get();
  }
  st_.console = &console_;
  qx::LoadSystemRecord(st_, system_);
  if (st_.fatalFlag || system_.dataDrive == 0) return Fail(dir + ": no readable QXSYS.COM");
  const std::string history = DataFile(kHistoryFile);
  // Asked before the file is opened or created, because the answer decides whether Release may
  // delete it.
  const bool existed = st_.fs->Exists(history);
  if (existed) {
    qx::OpenRecordFile(st_, history_, history, kLockRecordSize);
  } else {
    qx::CreateNewRecordFile(st_, history_, history, kLockRecordSize);
  }
  // historyMade_ is not set yet, so a later Release closes history_ without deleting a file that
  // this object did not create.
  if (st_.ioStatus != qx::kStatusOk) {
    return Error(Shown(kHistoryFile) + ": cannot be " +
                 (existed ? "opened" : "created for the lock"));
  }
  historyMade_ = !existed;
  const std::string running =
      dir + ": a run of qxsuche holds the database (" + std::string(1, system_.dataDrive) + "/";
  qx::LockRecordFile(st_, history_);
  if (st_.ioStatus != qx::kStatusOk) {
    Release();
    return Error(running + kHistoryFile +
                 " is locked); nothing changed; try again when it has ended");
  }
  qx::OpenRecordFile(st_, access_, DataFile(qx::kAccessFileName), df::kAccessRecordSize);
  if (st_.ioStatus != qx::kStatusOk) {
    Release();
    return Error(Shown(qx::kAccessFileName) + ": cannot be opened");
  }
  qx::LockRecordFile(st_, access_);
  if (st_.ioStatus != qx::kStatusOk) {
    Release();
    return Error(running + qx::kAccessFileName + " is locked); nothing changed");
  }
  // An empty BOOL.QX0, once locked, is what a command killed while it held
  // the lock left behind (a run writes its control record while it holds
  // the lock): it goes again with this lock.
  uint64_t size = 0;
  if (existed && st_.fs->SizeOf(history, size) && size == 0) historyMade_ = true;
  return Ok();
}

void HeldDatabase::Release() {
  // Without a file system Hold has not run, and there is nothing to close.
  if (st_.fs == nullptr) return;
  // The register goes first and BOOL.QX0 last, so that the lock that keeps runs out covers the
  // rest of the release.
  qx::CloseRecordFile(st_, access_);
  if (historyMade_) {
    qx::CloseAndDeleteRecordFile(st_, history_);
    historyMade_ = false;
  } else {
    qx::CloseRecordFile(st_, history_);
  }
  st_.fatalFlag = false;
}

Status MarkRevisionUnderWay(HeldDatabase& db) {
  qx::Storage& st = db.storage();
  qx::DocumentFiles files;
  qx::OpenExisting(st, files.doc, db.DataFile(qx::kDocumentFileName), df::kTextRecordSize);
  if (st.fatalFlag || !qx::ReadDocumentHeader(st, files)) {
    qx::CloseRecordFile(st, files.doc);
    return db.Fail(db.Shown(qx::kDocumentFileName));
  }
  qx::SetRevisionState(files.documentHeader, 1);
  const bool written = qx::WriteDocumentHeader(st, files);
  if (written) qx::SyncRecordFile(st, files.doc);
  // The check follows the sync, and a header that could not be written skips both; either way the
  // file is closed before the error is returned.
  const bool synced = written && qx::CheckIo(st, files.doc.name);
  qx::CloseRecordFile(st, files.doc);
  if (!synced) return db.Fail(db.Shown(qx::kDocumentFileName) + ": cannot be written");
  return Ok();
}

}  // namespace qxdb
