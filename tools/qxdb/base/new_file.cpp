/*
 * Carries stream output through a fixed buffer to a descriptor and removes the file again unless
 * it was kept or renamed. An fd_ of 0 or more means the file is open, and a non-empty path_ names
 * the file the object still answers for. Failures while writing, closing or renaming end in
 * Discard, which resets both.
 */
#include "qxdb/base/new_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qxdb {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// mkstemp makes a file for its owner alone; a file the tool leaves gets the
// mode a new file gets.
void GiveUsualMode(int fd) {
  // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

std::string SystemReason(int error) { return std::strerror(error); }

NewFile::Buffer::Buffer() : bytes_(kBufferBytes) {
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

bool NewFile::Buffer::Flush() {
  const char* at = pbase();
  while (at < pptr()) {
    if (fd_ < 0) {
      if (error_ == 0) error_ = EBADF;
      break;
    }
    const ssize_t n = ::write(fd_, at, static_cast<size_t>(pptr() - at));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes makes no progress and would loop forever, so it is recorded as a full
    // disk.
    if (n <= 0) {
      if (error_ == 0) error_ = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
  }
  // The buffer is emptied after a failure too; error_ stays set, so later flushes still report
  // false.
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  return error_ == 0;
}

NewFile::Buffer::int_type NewFile::Buffer::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

NewFile::NewFile() : stream_(&buffer_) {}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.Attach(-1);
  if (!keep_ && !path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

Status NewFile::Failed(const std::string& what, int error) {
  // Discard clears path_, so the name for the message is copied first.
  const std::string name = path_;
  Discard();
  return Error(name + ": " + what + " (" + SystemReason(error) + ")");
}

Status NewFile::Create(const std::string& path) {
  Discard();
  // Cleared after Discard, which would otherwise delete an earlier file that was to be kept.
  keep_ = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Error(path + ": cannot be created (" + SystemReason(errno) + ")");
  fd_ = fd;
  path_ = path;
  buffer_.Attach(fd);
  stream_.clear();
  return Ok();
}

Status NewFile::CreateBeside(const std::string& finalPath) {
  Discard();
  keep_ = false;
  // mkstemp fills in the X's in place, so pattern then holds the real name.
  std::string pattern = finalPath + ".qxdb-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Error(finalPath + ": cannot be created (" + SystemReason(errno) + ")");
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  GiveUsualMode(fd);
  fd_ = fd;
  path_ = pattern;
  buffer_.Attach(fd);
  stream_.clear();
  return Ok();
}

Status NewFile::Close() {
  if (fd_ < 0) return Error(path_ + ": not open");
  stream_.flush();
  if (!buffer_.Flush() || !stream_) {
    return Failed("cannot be written", buffer_.error() != 0 ? buffer_.error() : EIO);
  }
  const int fd = fd_;
  // Given up before close, so that Discard cannot close the number a second time.
  fd_ = -1;
  buffer_.Attach(-1);
  if (::close(fd) != 0) return Failed("cannot be written", errno);
  return Ok();
}

Status NewFile::RenameTo(const std::string& finalPath) {
  if (path_.empty() || fd_ >= 0) return Error(finalPath + ": cannot be written");
  if (std::rename(path_.c_str(), finalPath.c_str()) != 0) {
    // Saved because the unlink in Discard may change errno.
    const int error = errno;
    Discard();
    return Error(finalPath + ": cannot be written (" + SystemReason(error) + ")");
  }
  keep_ = true;
  path_.clear();
  return Ok();
}

}  // namespace qxdb
