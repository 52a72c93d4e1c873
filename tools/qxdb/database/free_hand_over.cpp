/*
 * Clears the document number in slot 0 of the change register's header, unless the next run would
 * do that itself. FreeHandOver takes the drive letter from QXSYS.COM, opens that directory and
 * reaches the files in it through the one descriptor. The history file is locked first, then
 * ACCESS.QX0, and only then is the header read, tested and written back. Descriptor and
 * HistoryLock undo what they hold when they go out of scope, so an early return needs no cleanup
 * of its own.
 */
#include "qxdb/database/free_hand_over.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "documents/access_register.h"
#include "history/history_format.h"
#include "qxdb/base/new_file.h"
#include "qxdb/database/database_files.h"
#include "storage/command_codes.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace sr = qx::sysrec;
namespace hf = qx::histfmt;

constexpr size_t kStationSlot = 0;
constexpr size_t kWorkFileNameMax = 12;  // of "B:WORK0.EXT" cut to 14, without "B:"

// An open file descriptor that closes itself.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closing also gives up a flock taken through this descriptor, so a lock lasts as long as its
  // Descriptor does.
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The name of the directory's entry that equals name ignoring case; name
// itself when there is none.
std::string EntryName(int dirFd, const std::string& name) {
  // closedir closes the descriptor that fdopendir was given, so the scan gets a duplicate and
  // dirFd stays open for the openat and fstatat calls that follow.
  const int dupFd = ::dup(dirFd);
  if (dupFd < 0) return name;
  DIR* dir = ::fdopendir(dupFd);
  if (dir == nullptr) {
    ::close(dupFd);
    return name;
  }
  std::string found = name;
  while (const dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// A symbolic link counts as existing even when its target is gone, so LockHistory passes it to
// OpenRegular, which refuses it, and does not try to create a file there.
bool Exists(int dirFd, const std::string& name) {
  struct stat st;
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Opens a regular file of the drive directory for reading and writing,
// never through a link.
Status OpenRegular(int dirFd, const std::string& shown, const std::string& name, Descriptor& d) {
  // O_NOFOLLOW makes a link in the last part of the name fail with ELOOP, which gets its own
  // wording below. O_NONBLOCK keeps the open from waiting on a special file before the fstat check
  // can turn it away.
  d.fd = ::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (d.fd < 0) {
    return Error(shown + ": cannot be opened (" +
                 (errno == ELOOP ? std::string("a symbolic link") : SystemReason(errno)) + ")");
  }
  struct stat st;
  if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Error(shown + ": is not a regular file");
  }
  return Ok();
}

// The lock a run of qxsuche holds from its start to its end.
Status Lock(int fd, const std::string& dir, const std::string& shown) {
  // LOCK_NB reports a held lock at once as EWOULDBLOCK instead of waiting for the run to end; a
  // call broken off by a signal is repeated.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      return Error(dir + ": a run of qxsuche holds the database (" + shown +
                   " is locked); free the slot when it has ended");
    }
    return Ok();  // a file system without locks: no run can tell either
  }
  return Ok();
}

// The history file, locked: the one there, or one made for the lock alone.
struct HistoryLock {
  // Members are destroyed after the body of ~HistoryLock has run, so the unlink there comes before
  // this descriptor closes and drops the lock.
  Descriptor file;
  std::string name;
  // True only while the name still stands for the file created here; it decides whether the
  // destructor deletes.
  bool made = false;
  // Borrowed, not closed here: the directory's descriptor must outlive this object, which is why
  // FreeHandOver declares driveDir before history.
  int dirFd = -1;
  std::vector<uint8_t> control;  // record 0 when the file has one

  ~HistoryLock() {
    // Deleted while the lock is still held, so that no run starts on it.
    if (made) ::unlinkat(dirFd, name.c_str(), 0);
  }
};

Status LockHistory(int dirFd, const std::string& dir, const std::string& drive, HistoryLock& h) {
  h.dirFd = dirFd;
  h.name = EntryName(dirFd, "BOOL.QX0");
  const std::string shown = drive + "/" + h.name;
  if (Exists(dirFd, h.name)) {
    if (Status st = OpenRegular(dirFd, shown, h.name, h.file); !st.ok) return st;
  } else {
    // O_EXCL makes the call fail if another process created the name since the Exists test, so
    // made is never set for a file that belongs to someone else.
    h.file.fd =
        ::openat(dirFd, h.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (h.file.fd < 0) {
      return Error(shown + ": cannot be created for the lock (" + SystemReason(errno) + ")");
    }
    h.made = true;
  }
  if (Status st = Lock(h.file.fd, dir, shown); !st.ok) return st;
  // The file locked must still be the one the directory names: a run that
  // ended meanwhile deletes its file.
  struct stat locked, named;
  // Device and inode number together identify a file. If they differ, the lock sits on a file that
  // the name no longer reaches, and a new run could lock the one now there.
  if (::fstat(h.file.fd, &locked) != 0 ||
      ::fstatat(dirFd, h.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
    // The name may now belong to another process's file, so the destructor must not delete it.
    h.made = false;
    return Error(dir + ": " + shown + " changed while it was locked; try again");
  }
  if (!h.made) {
    // A file made for the lock is empty and has no record to read. A short read clears the buffer
    // again, so control holds either a whole record or nothing, and FreeHandOver tests its size
    // before looking at the state byte.
    h.control.assign(hf::kRecordSize, 0);
    if (::pread(h.file.fd, h.control.data(), hf::kRecordSize, 0) !=
        static_cast<ssize_t>(hf::kRecordSize)) {
      h.control.clear();
    }
  }
  return Ok();
}

// Returns the letter in upper case, so a stored 'b' leads to the directory "B". On failure it
// returns 0 and sets st, which is otherwise left untouched.
char DriveOf(const std::string& dir, Status& st) {
  std::vector<uint8_t> system;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(dir + "/QXSYS.COM", sr::kRecordSize, system, size, why)) {
    st = Error(dir + "/QXSYS.COM: " + why);
    return 0;
  }
  if (system.size() < sr::kRecordSize || !std::isalpha(system[sr::kDataDrive])) {
    st = Error(dir + "/QXSYS.COM: names no data drive");
    return 0;
  }
  return static_cast<char>(std::toupper(system[sr::kDataDrive]));
}

// The extension is stored as a length byte followed by its characters: length 3 and "TXT" give
// "WORK0.TXT". An unreadable or short QXSYS.COM gives the bare "WORK0." and no error.
std::string WorkFileName(const std::string& dir) {
  std::vector<uint8_t> system;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(dir + "/QXSYS.COM", sr::kRecordSize, system, size, why) ||
      system.size() < sr::kRecordSize) {
    return "WORK0.";
  }
  const size_t length = std::min<size_t>(system[sr::kWorkFileExtension], sr::kWorkFileExtensionMax);
  std::string name = "WORK0." + std::string(system.begin() + sr::kWorkFileExtension + 1,
                                            system.begin() + sr::kWorkFileExtension + 1 +
                                                static_cast<long>(length));
  // "WORK0." takes 6 of the 12 characters, so at most 6 of the extension remain.
  if (name.size() > kWorkFileNameMax) name.resize(kWorkFileNameMax);
  return name;
}

}  // namespace

Status FreeHandOver(const std::string& dir, std::string& report) {
  Status st;
  const char letter = DriveOf(dir, st);
  if (letter == 0) return st;
  const std::string drive(1, letter);
  // The drive directory may be a link to wherever the data lie.
  Descriptor driveDir;
  driveDir.fd = ::open((dir + "/" + drive).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (driveDir.fd < 0) return Error(dir + "/" + drive + ": no drive directory");

  // Held until the function returns, so the register is read, judged and written under the same
  // lock.
  HistoryLock history;
  if (st = LockHistory(driveDir.fd, dir, drive, history); !st.ok) return st;
  const std::string accessName = EntryName(driveDir.fd, "ACCESS.QX0");
  const std::string accessShown = drive + "/" + accessName;
  Descriptor access;
  if (st = OpenRegular(driveDir.fd, accessShown, accessName, access); !st.ok) return st;
  if (st = Lock(access.fd, dir, accessShown); !st.ok) return st;

  qx::AccessHeader header;
  if (::pread(access.fd, header.bytes.data(), header.bytes.size(), 0) !=
      static_cast<ssize_t>(header.bytes.size())) {
    return Error(accessShown + ": shorter than its header record (512 bytes)");
  }
  qx::HandOverSlot slot = qx::GetHandOverSlot(header, kStationSlot);
  // Document number 0 marks a free slot. Returning Ok here makes a repeated call harmless, and
  // nothing has been written yet.
  if (slot.document == 0) {
    report = dir + ": hand-over slot 0 is free; nothing changed";
    return Ok();
  }
  const std::string work = EntryName(driveDir.fd, WorkFileName(dir));
  // An empty control, from a new or too short history file, fails the size test first, so the
  // state byte is not read out of range.
  const bool kept =
      history.control.size() == hf::kRecordSize && qx::IsHandOver(history.control[hf::kState]);
  // Both halves are needed for the next run to finish the hand-over. With the state kept but the
  // work file gone, the text cannot come back and the slot is freed below.
  if (kept && Exists(driveDir.fd, work)) {
    return Error(dir + ": hand-over slot 0 holds document " + std::to_string(slot.document) +
                 ", and " + drive + "/" + history.name +
                 " keeps its hand-over with the work file " + drive + "/" + work +
                 ": the next run of qxsuche stores the returned text and frees the slot; "
                 "not freed");
  }
  // Saved for the report, because the slot's number is cleared next. The slot's other fields go
  // back as they were read.
  const uint16_t document = slot.document;
  slot.document = 0;
  qx::SetHandOverSlot(header, kStationSlot, slot);
  // The whole header record is rewritten in place, and fsync must succeed before the slot is
  // reported as freed.
  if (::pwrite(access.fd, header.bytes.data(), header.bytes.size(), 0) !=
          static_cast<ssize_t>(header.bytes.size()) ||
      ::fsync(access.fd) != 0) {
    return Error(accessShown + ": cannot be written (" + SystemReason(errno) + ")");
  }
  report = dir + ": hand-over slot 0 freed (document " + std::to_string(document) +
           "); the document keeps the text it had before the hand-over";
  return Ok();
}

}  // namespace qxdb
