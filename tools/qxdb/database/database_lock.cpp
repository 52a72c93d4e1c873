/*
 * Takes and gives back the two file locks that keep a database writer and a search run apart. Take
 * finds the drive directory through QXSYS.COM, locks the history file first, creating it if
 * needed, and then the change register. The descriptors stay open for as long as the locks are to
 * last. A failed Take may leave some open; Release, called by the destructor and by the next Take,
 * closes them and removes a history file made here.
 */
#include "qxdb/database/database_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "qxdb/base/new_file.h"
#include "qxdb/database/database_files.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace sr = qx::sysrec;

Status LockOrRefuse(int fd, const std::string& dir, const std::string& shown) {
  // LOCK_NB makes a held lock come back at once as EWOULDBLOCK instead of waiting for its holder.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      return Error(dir + ": a run of qxsuche holds the database (" + shown +
                   " is locked); try again when it has ended");
    }
    return Ok();  // a file system without locks: no run can tell either
  }
  return Ok();
}

}  // namespace

DatabaseLock::~DatabaseLock() { Release(); }

void DatabaseLock::Release() {
  // The file made for the lock goes while the lock is still held, so that no
  // run starts on it.
  if (madeHistory_) ::unlinkat(driveFd_, historyName_.c_str(), 0);
  madeHistory_ = false;
  // Closing the descriptor gives up its flock. The drive directory must still be open for the
  // unlinkat above.
  for (int* fd : {&accessFd_, &historyFd_, &driveFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

std::string DatabaseLock::EntryName(const std::string& name) const {
  // closedir also closes the descriptor it was given, so a duplicate is handed over and driveFd_
  // stays open. Both share one read position, hence the rewind: without it a second call would
  // start at the end and find nothing. On failure the name is returned as it came.
  const int dupFd = ::dup(driveFd_);
  if (dupFd < 0) return name;
  DIR* d = ::fdopendir(dupFd);
  if (d == nullptr) {
    ::close(dupFd);
    return name;
  }
  std::string found = name;
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

Status DatabaseLock::Take(const std::string& dir) {
  Release();
  std::vector<uint8_t> system;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(dir + "/QXSYS.COM", sr::kRecordSize, system, size, why)) {
    return Error(dir + "/QXSYS.COM: " + why);
  }
  if (system.size() < sr::kRecordSize || !std::isalpha(system[sr::kDataDrive])) {
    return Error(dir + "/QXSYS.COM: names no data drive");
  }
  drive_ = static_cast<char>(std::toupper(system[sr::kDataDrive]));
  const std::string letter(1, drive_);
  // Opened without O_NOFOLLOW, unlike the files below, because the drive directory may be a link.
  driveFd_ = ::open((dir + "/" + letter).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (driveFd_ < 0) return Error(dir + "/" + letter + ": no drive directory");

  historyName_ = EntryName("BOOL.QX0");
  const std::string historyShown = letter + "/" + historyName_;
  historyFd_ =
      ::openat(driveFd_, historyName_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // Created in a second step with O_EXCL, so madeHistory_ is set for a file that this object
  // really made. If another process creates it in between, the call fails and Take reports an
  // error.
  if (historyFd_ < 0 && errno == ENOENT) {
    historyFd_ = ::openat(driveFd_, historyName_.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    madeHistory_ = historyFd_ >= 0;
  }
  if (historyFd_ < 0) {
    return Error(historyShown + ": cannot be opened for the lock (" +
                 (errno == ELOOP ? std::string("a symbolic link") : SystemReason(errno)) + ")");
  }
  struct stat locked;
  if (::fstat(historyFd_, &locked) != 0 || !S_ISREG(locked.st_mode)) {
    return Error(historyShown + ": is not a regular file");
  }
  if (Status st = LockOrRefuse(historyFd_, dir, historyShown); !st.ok) {
    // Another run holds the file now, even if it was made here, so Release must not delete it.
    madeHistory_ = false;
    return st;
  }
  // The file locked must still be the one the directory names: a run that
  // ended meanwhile deletes its file.
  struct stat named;
  // A flock belongs to the opened file, not to its name. If the name now leads to another inode, a
  // new run could lock that one while this lock guards a deleted file.
  if (::fstat(historyFd_, &locked) != 0 ||
      ::fstatat(driveFd_, historyName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
    madeHistory_ = false;
    return Error(dir + ": " + historyShown + " changed while it was locked; try again");
  }
  const std::string accessName = EntryName("ACCESS.QX0");
  const std::string accessShown = letter + "/" + accessName;
  // A failure from here on leaves madeHistory_ as it is, so Release still removes a history file
  // made above.
  accessFd_ = ::openat(driveFd_, accessName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (accessFd_ < 0) {
    return Error(accessShown + ": cannot be opened (" +
                 (errno == ELOOP ? std::string("a symbolic link") : SystemReason(errno)) + ")");
  }
  return LockOrRefuse(accessFd_, dir, accessShown);
}

}  // namespace qxdb
