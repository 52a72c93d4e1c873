#include "qxsuite/regular_file.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qxsuite {
namespace {

constexpr size_t kReadChunk = 64 * 1024;
constexpr int kOpenDirectoriesWhileRemoving = 16;

// Closes the descriptor when the scope ends; the errno of the moment stays.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
    }
  }
};

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  std::remove(path);
  return 0;  // go on: remove what can be removed
}

}  // namespace

FileKind KindOfFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FileKind::kMissing;
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(st.st_mode)) return FileKind::kDirectory;
  if (S_ISLNK(st.st_mode)) return FileKind::kLink;
  return FileKind::kOther;
}

const char* DescribeKind(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return "nothing";
    case FileKind::kRegular:
      return "a file";
    case FileKind::kDirectory:
      return "a directory";
    case FileKind::kLink:
      return "a symbolic link";
    case FileKind::kOther:
      break;
  }
  return "a special file";
}

namespace {

// Opens a regular file for reading, never through a link and without
// waiting on a FIFO or device; kRead when it is open, its size in size.
ReadOutcome OpenRegular(const std::string& path, Descriptor& file, off_t& size, int& error) {
  error = 0;
  file.fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.fd < 0) {
    error = errno;
    if (error == ENOENT || error == ENOTDIR) return ReadOutcome::kMissing;
    if (error == ELOOP || error == ENXIO) return ReadOutcome::kNotRegular;
    return ReadOutcome::kFailed;
  }
  struct stat st;
  if (::fstat(file.fd, &st) != 0) {
    error = errno;
    return ReadOutcome::kFailed;
  }
  if (!S_ISREG(st.st_mode)) return ReadOutcome::kNotRegular;
  size = st.st_size;
  return ReadOutcome::kRead;
}

// Reads from the file until its end or until bytes holds limit bytes; with
// tooLargeBeyond, a file that holds more is kTooLarge.
ReadOutcome ReadUpTo(const Descriptor& file, size_t limit, bool tooLargeBeyond, std::string& bytes,
                     int& error) {
  char chunk[kReadChunk];
  for (;;) {
    const size_t room = limit - bytes.size();
    const size_t want = tooLargeBeyond || room > sizeof chunk ? sizeof chunk : room;
    if (want == 0) return ReadOutcome::kRead;
    const ssize_t n = ::read(file.fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      bytes.clear();
      return ReadOutcome::kFailed;
    }
    if (n == 0) return ReadOutcome::kRead;
    // The file may grow while it is read: the limit holds all the same.
    if (static_cast<size_t>(n) > room) {
      bytes.clear();
      return ReadOutcome::kTooLarge;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, int& error) {
  bytes.clear();
  Descriptor file;
  off_t size = 0;
  const ReadOutcome opened = OpenRegular(path, file, size, error);
  if (opened != ReadOutcome::kRead) return opened;
  if (size < 0 || static_cast<unsigned long long>(size) > limit) return ReadOutcome::kTooLarge;
  bytes.reserve(static_cast<size_t>(size));
  return ReadUpTo(file, limit, true, bytes, error);
}

ReadOutcome ReadRegularFileStart(const std::string& path, size_t size, std::string& bytes,
                                 int& error) {
  bytes.clear();
  Descriptor file;
  off_t fileSize = 0;
  const ReadOutcome opened = OpenRegular(path, file, fileSize, error);
  if (opened != ReadOutcome::kRead) return opened;
  return ReadUpTo(file, size, false, bytes, error);
}

bool CreateNewFile(const std::string& path, const std::string& bytes, mode_t mode, int& error) {
  error = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = errno;
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  // Only the file made here is removed: the name was free before.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

void RemoveScratchDirectory(const std::string& path) {
  ::nftw(path.c_str(), RemoveEntry, kOpenDirectoriesWhileRemoving,
         FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

}  // namespace qxsuite
