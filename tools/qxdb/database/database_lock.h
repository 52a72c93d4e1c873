// The lock a writer of a database holds while it changes the files: the one
// a run of qxsuche holds from its start to its end, on B/BOOL.QX0, and the
// change register's, on ACCESS.QX0. While a run holds the database Take
// refuses; while the lock is held, a run started is refused by its own
// start-up.
//
// Without a BOOL.QX0 one is created exclusively to hold the lock, and deleted
// again while the lock is still held. QXSYS.COM names the drive directory,
// which may be a link to wherever the data lie; the files in it are opened
// without following a link.
#pragma once

#include <string>

#include "qxdb/base/status.h"

namespace qxdb {

class DatabaseLock {
 public:
  DatabaseLock() = default;
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;
  ~DatabaseLock();

  // A failure names dir and what holds it ("db: a run of qxsuche holds the
  // database (B/BOOL.QX0 is locked); try again when it has ended").
  Status Take(const std::string& dir);

  char drive() const { return drive_; }
  // The drive directory, open for the *at calls of the writer.
  int driveFd() const { return driveFd_; }
  // The name of a file of the drive directory as the directory spells it
  // (the name itself when there is none of that name in any case).
  std::string EntryName(const std::string& name) const;

 private:
  void Release();

  char drive_ = 0;
  int driveFd_ = -1;
  int historyFd_ = -1;
  int accessFd_ = -1;
  std::string historyName_;
  bool madeHistory_ = false;
};

}  // namespace qxdb
