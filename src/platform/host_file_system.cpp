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

#include "platform/dos_name.h"

namespace qx {
namespace {

// How much a read in order fetches ahead: 32 index blocks or 64 text records.
constexpr size_t kReadAheadBytes = 16 * 1024;

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return a + "/" + b;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

HostFileSystem::HostFileSystem(std::string baseDirectory) : base_(std::move(baseDirectory)) {}

HostFileSystem::~HostFileSystem() {
  for (auto& [handle, file] : files_) ::close(file.fd);
}

std::string HostFileSystem::FindExisting(const std::string& dosName) {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return "";
  const std::string directory = Join(base_, parsed.directory);
  const std::string exact = Join(directory, parsed.file);
  if (IsRegularFile(exact)) return exact;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, parsed.file.c_str()) == 0) {
      const std::string candidate = Join(directory, entry->d_name);
      if (IsRegularFile(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  ::closedir(dir);
  return found;
}

uint16_t HostFileSystem::Open(const std::string& dosName, OpenMode mode, FileHandle& handle) {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return kStatusOpenFailed;
  std::string path = FindExisting(dosName);
  int fd = -1;
  if (mode == OpenMode::kExisting) {
    if (path.empty()) return kStatusOpenFailed;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
  } else {
    // A created file gets the name as the program spells it. An existing
    // file of the name, in any case, is replaced by a new one rather than
    // emptied: emptying a file the host has already written out makes it
    // write the new content out at once when the file is closed (QX1.BAT at
    // the end of every run).
    if (!path.empty()) ::unlink(path.c_str());
    path = Join(Join(base_, parsed.directory), parsed.file);
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (fd < 0) return kStatusOpenFailed;
  handle = nextHandle_++;
  files_[handle] = OpenFile{fd, path, {}};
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

uint16_t HostFileSystem::Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  OpenFile& file = it->second;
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
    if (inOrder && size < kReadAheadBytes) {
      // Records asked for in order: read a piece from here on. A piece
      // that does not hold the record whole (the end of the file, a failed
      // read) leaves it to the record's own read below.
      if (ahead.bytes.size() < kReadAheadBytes) ahead.bytes.resize(kReadAheadBytes);
      const ssize_t n =
          ::pread(file.fd, ahead.bytes.data(), kReadAheadBytes, static_cast<off_t>(offset));
      ahead.length = n > 0 ? static_cast<size_t>(n) : 0;
      ahead.start = offset;
      if (ahead.length >= size) {
        std::memcpy(data, ahead.bytes.data(), size);
        return kStatusOk;
      }
      ahead.length = 0;
    }
  }
  return ReadExactly(file.fd, offset, data, size);
}

void HostFileSystem::AllowReadAhead(FileHandle handle) {
  auto it = files_.find(handle);
  if (it != files_.end()) it->second.ahead.allowed = true;
}

void HostFileSystem::ForgetReadAhead() {
  for (auto& [handle, file] : files_) {
    file.ahead.length = 0;
    file.ahead.nextExpected = UINT64_MAX;
  }
}

uint16_t HostFileSystem::Write(FileHandle handle, uint64_t offset, const uint8_t* data,
                               size_t size) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusNotOpen;
  it->second.ahead.length = 0;
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(it->second.fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kStatusWriteFault;
    done += static_cast<size_t>(n);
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
    return errno == EWOULDBLOCK ? kStatusOpenFailed : kStatusOk;
  }
  return kStatusOk;
}

uint16_t HostFileSystem::Close(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusOpenFailed;
  const int rc = ::close(it->second.fd);
  files_.erase(it);
  return rc == 0 ? kStatusOk : kStatusOpenFailed;
}

uint16_t HostFileSystem::CloseAndDelete(FileHandle handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) return kStatusOpenFailed;
  const std::string path = it->second.path;
  const int rc = ::close(it->second.fd);
  files_.erase(it);
  const int removed = ::unlink(path.c_str());
  return rc == 0 && removed == 0 ? kStatusOk : kStatusOpenFailed;
}

uint16_t HostFileSystem::Rename(const std::string& from, const std::string& to) {
  DosName target;
  if (!ParseDosName(to, target)) return kStatusOpenFailed;
  const std::string source = FindExisting(from);
  if (source.empty()) return kStatusOpenFailed;
  const std::string spelled = Join(Join(base_, target.directory), target.file);
  const std::string replaced = FindExisting(to);
  if (::rename(source.c_str(), spelled.c_str()) != 0) return kStatusOpenFailed;
  // A file of the new name in another case is replaced as well.
  if (!replaced.empty() && replaced != spelled && replaced != source) ::unlink(replaced.c_str());
  return kStatusOk;
}

uint16_t HostFileSystem::Remove(const std::string& dosName) {
  const std::string path = FindExisting(dosName);
  if (path.empty()) return kStatusOpenFailed;
  return ::unlink(path.c_str()) == 0 ? kStatusOk : kStatusOpenFailed;
}

bool HostFileSystem::Exists(const std::string& dosName) { return !FindExisting(dosName).empty(); }

bool HostFileSystem::SizeOf(const std::string& dosName, uint64_t& size) {
  const std::string path = FindExisting(dosName);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace qx
