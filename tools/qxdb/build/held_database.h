// A database held for a change by qxdb: its files reached through the
// program's file system (host files under DIR, optionally behind a fault
// plan for tests), with the lock a run of qxsuche holds on B/BOOL.QX0 and
// the change register's lock on B/ACCESS.QX0 taken, as free-hand-over takes
// them. While a run holds the database, Hold refuses and nothing changes;
// while the database is held, a run that starts is refused by its own lock.
// Without a BOOL.QX0 one is created exclusively to hold the lock and deleted
// again, still locked, when the database is let go.
//
//   HeldDatabase db;
//   if (Status st = db.Hold(dir); !st.ok) ...;
//   if (Status st = MarkRevisionUnderWay(db); !st.ok) ...;   // before any change
//   ... changes ...
//   ReviseHeldDatabase(db, options, summary);                 // revision.h
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/fault_file_system.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "qxdb/base/status.h"
#include "storage/record_file.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qxdb {

// For tests: every file operation goes through a fault plan (a kill before
// the n-th one, a full disk).
struct HoldOptions {
  const qx::FaultPlan* faults = nullptr;
  void (*killHook)() = nullptr;
};

class HeldDatabase {
 public:
  HeldDatabase() = default;
  HeldDatabase(const HeldDatabase&) = delete;
  HeldDatabase& operator=(const HeldDatabase&) = delete;
  ~HeldDatabase() { Release(); }

  // Reads DIR/QXSYS.COM for the data drive and takes both locks.
  Status Hold(const std::string& dir, const HoldOptions& options = HoldOptions{});
  // Lets both locks go; a BOOL.QX0 made for the lock goes while still locked.
  void Release();

  const std::string& dir() const { return dir_; }
  char drive() const { return system_.dataDrive; }
  const qx::SystemRecord& system() const { return system_; }
  qx::Storage& storage() { return st_; }
  // The DOS name of a data file: "B:INV.QX0".
  std::string DataFile(const std::string& name) const;
  // "DIR/B/NAME" for messages.
  std::string Shown(const std::string& name) const;
  // Puts the drive directory's entries on the disk, so that a rename done
  // before is there after a power cut as well; a file system that cannot
  // sync a directory has nothing to put there.
  void SyncDriveDirectory() const;
  // An error of what, with the first line of the report the storage layer
  // wrote (UTF-8); the report and the fatal flag are cleared.
  Status Fail(const std::string& what);

 private:
  std::string dir_;
  std::unique_ptr<qx::HostFileSystem> host_;
  std::unique_ptr<qx::FaultFileSystem> faults_;
  qx::ScriptedConsole console_;
  qx::Storage st_;
  qx::SystemRecord system_;
  qx::RecordFile history_;
  bool historyMade_ = false;
  qx::RecordFile access_;
};

// Sets DOC.QX0's revisionState to 1 (a change under way) and puts it on the
// disk, before any other file is changed; qxsuche refuses to start on the
// database until a revision has ended. Doing it twice does no harm.
Status MarkRevisionUnderWay(HeldDatabase& db);

}  // namespace qxdb
