#include "platform/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qx {
namespace {

// Files are opened and created without following a link in the last part of
// the name; a device or FIFO that takes the place of a file between the look
// and the open must not block the open.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr int kCreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kCreateMode = 0644;

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return a + "/" + b;
}

bool SameFile(const struct stat& st, dev_t device, ino_t inode) {
  return st.st_dev == device && st.st_ino == inode;
}

}  // namespace

HostFileSystem::HostFileSystem(std::string baseDirectory) : base_(std::move(baseDirectory)) {}

HostFileSystem::~HostFileSystem() {
  for (auto& [handle, file] : files_) ::close(file.fd);
}

std::string HostFileSystem::Spelled(const DosName& name) const {
  return Join(Join(base_, name.directory), name.file);
}

HostFileSystem::Entry HostFileSystem::Look(const DosName& name) const {
  Entry entry;
  const auto take = [&entry](const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    entry.found = true;
    entry.regular = S_ISREG(st.st_mode);
    entry.path = path;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.size = static_cast<uint64_t>(st.st_size);
    return true;
  };
  if (take(Spelled(name))) return entry;
  const std::string directory = Join(base_, name.directory);
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return entry;
  while (dirent* found = ::readdir(dir)) {
    if (::strcasecmp(found->d_name, name.file.c_str()) == 0 &&
        take(Join(directory, found->d_name))) {
      break;
    }
  }
  ::closedir(dir);
  return entry;
}

FileHandle HostFileSystem::Adopt(int fd, const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // The file was opened without blocking (a FIFO put in its place must not
  // hold the open); its reads and writes block. The status flags were set
  // by the open alone, so clearing them all clears only O_NONBLOCK.
  ::fcntl(fd, F_SETFL, 0);
  const FileHandle handle = nextHandle_++;
  files_[handle] = OpenFile{fd, path, st.st_dev, st.st_ino, {}};
  return handle;
}

int HostFileSystem::CreateReplacing(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string fresh = directory + "." + file + "." + std::to_string(::getpid()) + "." +
                              std::to_string(++replacements_) + ".new";
    const int fd = ::open(fresh.c_str(), kCreateFlags, kCreateMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // rename() replaces the entry itself: whatever the old name is, nothing
    // behind it is written.
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
      ::close(fd);
      ::unlink(fresh.c_str());
      return -1;
    }
    return fd;
  }
  return -1;
}

uint16_t HostFileSystem::Open(const std::string& dosName, OpenMode mode, FileHandle& handle) {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return kStatusOpenFailed;
  const Entry entry = Look(parsed);
  if (entry.found && !entry.regular) return kStatusOpenFailed;
  int fd = -1;
  struct stat st {};
  std::string path = entry.path;
  if (mode == OpenMode::kExisting) {
    if (!entry.found) return kStatusOpenFailed;
    fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
      fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    }
    // The file opened must be the one looked at, not one put in its place.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !SameFile(st, entry.device, entry.inode))) {
      ::close(fd);
      fd = -1;
    }
  } else {
    if (entry.found && mode == OpenMode::kCreateNew) return kStatusOpenFailed;
    // A created file gets the name as the program spells it. One that
    // replaces a file of the name is a new file rather than the old one
    // emptied: emptying a file the host has already written out makes it
    // write the new content out at once when the file is closed (QX1.BAT at
    // the end of every run), and a file emptied in place is emptied under
    // every other name it has.
    path = Spelled(parsed);
    fd = entry.found ? CreateReplacing(path) : ::open(path.c_str(), kCreateFlags, kCreateMode);
    if (fd >= 0 && entry.found && entry.path != path) ::unlink(entry.path.c_str());
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return kStatusOpenFailed;
  const FileHandle adopted = Adopt(fd, path, st);
  if (adopted < 0) return kStatusOpenFailed;
  handle = adopted;
  return kStatusOk;
}

uint16_t HostFileSystem::ReadExactly(int fd, uint64_t offset, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return kStatusReadFault;
    }
    if (n == 0) return kStatusPastEnd;
    done += static_cast<size_t>(n);
  }
  return kStatusOk;
}

HostFileSystem::OpenFile* HostFileSystem::Find(FileHandle handle) {
  if (lastFile_ != nullptr && handle == lastHandle_) return lastFile_;
  auto it = files_.find(handle);
  if (it == files_.end()) return nullptr;
  lastHandle_ = handle;
  lastFile_ = &it->second;  // a map's element stays where it is until erased
  return lastFile_;
}

void HostFileSystem::Forget(std::map<FileHandle, OpenFile>::iterator it) {
  if (&it->second == lastFile_) lastFile_ = nullptr;
  files_.erase(it);
}

uint16_t HostFileSystem::Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) {
  OpenFile* found = Find(handle);
  if (found == nullptr) return kStatusNotOpen;
  OpenFile& file = *found;
  ReadAhead& ahead = file.ahead;
  if (ahead.allowed) {
    if (offset >= ahead.start && offset - ahead.start <= ahead.length &&
        ahead.length - (offset - ahead.start) >= size) {
      std::memcpy(data, ahead.bytes.data() + (offset - ahead.start), size);
      ahead.nextExpected = offset + size;
      return kStatusOk;
    }
    const bool inOrder = offset == ahead.nextExpected;
    ahead.nextExpected = offset + size;
    const size_t piece = ahead.pieceBytes;
    if (inOrder && size < piece) {
      // Records asked for in order: read a piece from here on. A piece
      // that does not hold the record whole (the end of the file, a failed
      // read) leaves it to the record's own read below.
      if (ahead.bytes.size() < piece) ahead.bytes.resize(piece);
      const ssize_t n = ::pread(file.fd, ahead.bytes.data(), piece, static_cast<off_t>(offset));
      ahead.length = n > 0 ? static_cast<size_t>(n) : 0;
      ahead.start = offset;
      ahead.stamp = ++lastStamp_;
      if (ahead.length >= size) {
        std::memcpy(data, ahead.bytes.data(), size);
        return kStatusOk;
      }
      DropAhead(ahead);
    }
  }
  return ReadExactly(file.fd, offset, data, size);
}

void HostFileSystem::AllowReadAhead(FileHandle handle, size_t pieceBytes) {
  auto it = files_.find(handle);
  if (it == files_.end() || pieceBytes == 0) return;
  it->second.ahead.allowed = true;
  it->second.ahead.pieceBytes = pieceBytes;
}

const uint8_t* HostFileSystem::PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                                         uint64_t& stamp) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return nullptr;
  const ReadAhead& ahead = file->ahead;
  if (!ahead.allowed || offset < ahead.start || offset - ahead.start > ahead.length ||
      ahead.length - (offset - ahead.start) < size) {
    return nullptr;
  }
  stamp = ahead.stamp;
  return ahead.bytes.data() + (offset - ahead.start);
}

bool HostFileSystem::StillAhead(FileHandle handle, uint64_t stamp) {
  // The bytes held are dropped or replaced only where the stamp changes, and
  // a read inside them is answered from them.
  OpenFile* file = Find(handle);
  return file != nullptr && file->ahead.allowed && file->ahead.length > 0 &&
         file->ahead.stamp == stamp;
}

void HostFileSystem::ForgetReadAhead() {
  for (auto& [handle, file] : files_) {
    DropAhead(file.ahead);
    file.ahead.nextExpected = UINT64_MAX;
  }
}

void HostFileSystem::DropAhead(ReadAhead& ahead) {
  ahead.length = 0;
  ahead.stamp = ++lastStamp_;
}

size_t HostFileSystem::WriteAll(int fd, uint64_t offset, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

uint16_t HostFileSystem::Write(FileHandle handle, uint64_t offset, const uint8_t* data,
                               size_t size) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  DropAhead(it->second.ahead);
  return WriteAll(it->second.fd, offset, data, size) == size ? kStatusOk : kStatusWriteFault;
}

uint16_t HostFileSystem::WriteRun(FileHandle handle, uint64_t offset, const uint8_t* data,
                                  size_t size, size_t count, size_t& written) {
  written = 0;
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  DropAhead(it->second.ahead);
  // One call for the whole run, which spares the file system a round of
  // work per piece. Where it stops short (a full disk, a file size limit),
  // the pieces from the first one not written whole are written one by
  // one, so that the failure is the one that piece's own write meets.
  const size_t done = WriteAll(it->second.fd, offset, data, size * count);
  if (done == size * count) {
    written = count;
    return kStatusOk;
  }
  for (written = size == 0 ? 0 : done / size; written < count; ++written) {
    const uint16_t status = Write(handle, offset + written * size, data + written * size, size);
    if (status != kStatusOk) return status;
  }
  return kStatusOk;
}

uint16_t HostFileSystem::Lock(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  while (::flock(it->second.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Only a lock that someone else holds stops the run; a file system that
    // keeps no locks cannot tell of another run either way.
    if (errno == EWOULDBLOCK) return kStatusOpenFailed;
    break;
  }
  // A holder that removed or replaced the file before it let go of the lock
  // has left this one a lock on a file that nobody else will look at.
  return StillNamed(it->second) ? kStatusOk : kStatusOpenFailed;
}

uint16_t HostFileSystem::Sync(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  while (::fsync(it->second.fd) != 0) {
    if (errno != EINTR) return kStatusWriteFault;
  }
  return kStatusOk;
}

bool HostFileSystem::StillNamed(const OpenFile& file) {
  struct stat st;
  return ::lstat(file.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         SameFile(st, file.device, file.inode);
}

uint16_t HostFileSystem::Close(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusOpenFailed;
  const int rc = ::close(it->second.fd);
  Forget(it);
  return rc == 0 ? kStatusOk : kStatusOpenFailed;
}

uint16_t HostFileSystem::CloseAndDelete(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusOpenFailed;
  // The name goes while the file is still open, and with it any lock on it:
  // a run that finds the file afterwards finds no file, never one that is
  // unlocked and about to go.
  const bool removed = StillNamed(it->second) && ::unlink(it->second.path.c_str()) == 0;
  const int rc = ::close(it->second.fd);
  Forget(it);
  return rc == 0 && removed ? kStatusOk : kStatusOpenFailed;
}

uint16_t HostFileSystem::Rename(const std::string& from, const std::string& to) {
  DosName source;
  DosName target;
  if (!ParseDosName(from, source) || !ParseDosName(to, target)) return kStatusOpenFailed;
  const Entry old = Look(source);
  const Entry replaced = Look(target);
  if (!old.found || !old.regular || (replaced.found && !replaced.regular)) {
    return kStatusOpenFailed;
  }
  const std::string spelled = Spelled(target);
  if (::rename(old.path.c_str(), spelled.c_str()) != 0) return kStatusOpenFailed;
  // A file of the new name in another case is replaced as well.
  if (replaced.found && replaced.path != spelled && replaced.path != old.path) {
    ::unlink(replaced.path.c_str());
  }
  return kStatusOk;
}

uint16_t HostFileSystem::Remove(const std::string& dosName) {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return kStatusOpenFailed;
  const Entry entry = Look(parsed);
  if (!entry.found || !entry.regular) return kStatusOpenFailed;
  return ::unlink(entry.path.c_str()) == 0 ? kStatusOk : kStatusOpenFailed;
}

bool HostFileSystem::Exists(const std::string& dosName) {
  DosName parsed;
  return ParseDosName(dosName, parsed) && Look(parsed).found;
}

bool HostFileSystem::SizeOf(const std::string& dosName, uint64_t& size) {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return false;
  const Entry entry = Look(parsed);
  if (!entry.found || !entry.regular) return false;
  size = entry.size;
  return true;
}

}  // namespace qx
