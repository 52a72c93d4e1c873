#include "platform/host_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace qx {
namespace {

// A typed line is kept up to this many bytes; the rest of it is read and
// dropped. Far more than the 80 characters any reader keeps.
constexpr size_t kMaxRawLine = 4096;

// Output is handed to the host in pieces of about this size, so that a long
// listing needs no more memory than a short one.
constexpr size_t kOutputPiece = 16 * 1024;

}  // namespace

HostConsole::HostConsole(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

HostConsole::~HostConsole() { Flush(); }

void HostConsole::Write(std::string_view text) {
  AppendCp437AsUtf8(pending_, text);
  if (pending_.size() >= kOutputPiece) Pass();
}

void HostConsole::WriteRaw(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= kOutputPiece) Pass();
}

void HostConsole::WriteChar(char c) {
  if (static_cast<uint8_t>(c) < 0x80) {
    pending_.push_back(c);
    if (pending_.size() >= kOutputPiece) Pass();
  } else {
    Write(std::string_view(&c, 1));
  }
}

void HostConsole::Pass() {
  if (!pending_.empty()) {
    std::fwrite(pending_.data(), 1, pending_.size(), out_);
    pending_.clear();
  }
}

void HostConsole::Flush() {
  Pass();
  std::fflush(out_);
}

bool HostConsole::ReadLine(std::string& line) {
  Flush();
  line.clear();
  if (ended_) return false;
  std::string raw;
  const bool any = InputIsFile() ? ReadFileLine(raw) : ReadStreamLine(raw);
  if (!any) {
    // The input has ended only for a read that finds nothing at all; a last
    // line without its line end still counts as a line.
    ended_ = true;
    return false;
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  line = Utf8ToCp437(raw);
  return true;
}

bool HostConsole::InputIsFile() {
  if (inputKind_ == InputKind::kUnknown) {
    struct stat st;
    const int fd = ::fileno(in_);
    inputKind_ =
        fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0
            ? InputKind::kFile
            : InputKind::kStream;
  }
  return inputKind_ == InputKind::kFile;
}

bool HostConsole::ReadStreamLine(std::string& raw) {
  bool any = false;
  for (;;) {
    const int c = std::fgetc(in_);
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    if (raw.size() < kMaxRawLine) raw += static_cast<char>(c);
  }
  return any;
}

// A file is read a piece at a time, and the file position is put back behind
// the line end, so that the input is left where a byte by byte read leaves
// it.
bool HostConsole::ReadFileLine(std::string& raw) {
  const int fd = ::fileno(in_);
  bool any = false;
  char piece[512];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    const size_t got = static_cast<size_t>(n);
    const char* end = static_cast<const char*>(std::memchr(piece, '\n', got));
    const size_t length = end == nullptr ? got : static_cast<size_t>(end - piece);
    raw.append(piece, std::min(length, kMaxRawLine - std::min(raw.size(), kMaxRawLine)));
    if (end != nullptr) {
      const off_t behind = static_cast<off_t>(got - length - 1);
      if (behind > 0) ::lseek(fd, -behind, SEEK_CUR);
      break;
    }
  }
  return any;
}

}  // namespace qx
