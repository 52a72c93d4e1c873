#include "platform/host_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"

namespace qx {
namespace {

// A typed line is kept up to this many bytes; the rest of it is read and
// dropped. Far more than the 80 characters any reader keeps.
constexpr size_t kMaxRawLine = 4096;

}  // namespace

HostConsole::HostConsole(std::FILE* in, std::FILE* out)
    : in_(in), out_(out), pending_(new char[kPendingRoom]) {}

HostConsole::~HostConsole() { Flush(); }

void HostConsole::Write(std::string_view text) {
  // Most text has no byte above 0x7F and goes over as it is.
  if (PlainPrefixLength(text) == text.size()) {
    Append(text);
  } else {
    WriteConverted(text);
  }
}

void HostConsole::WriteConverted(std::string_view text) {
  std::string utf8;
  AppendCp437AsUtf8(utf8, text);
  Append(utf8);
}

void HostConsole::WriteRaw(std::string_view bytes) { Append(bytes); }

void HostConsole::WriteChar(char c) {
  if (static_cast<uint8_t>(c) < 0x80) {
    pending_[pendingLength_++] = c;  // below kOutputPiece there is room
    if (pendingLength_ >= kOutputPiece) Pass();
  } else {
    Write(std::string_view(&c, 1));
  }
}

void HostConsole::Append(std::string_view bytes) {
  if (bytes.size() > kPendingRoom - pendingLength_) {
    Pass();
    if (bytes.size() > kPendingRoom) {
      errno = 0;
      if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) NoteFailure();
      return;
    }
  }
  std::memcpy(pending_.get() + pendingLength_, bytes.data(), bytes.size());
  pendingLength_ += bytes.size();
  if (pendingLength_ >= kOutputPiece) Pass();
}

void HostConsole::Pass() {
  if (pendingLength_ > 0) {
    errno = 0;
    if (std::fwrite(pending_.get(), 1, pendingLength_, out_) != pendingLength_) NoteFailure();
    pendingLength_ = 0;
  }
}

void HostConsole::Flush() {
  Pass();
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_)) NoteFailure();
}

void HostConsole::NoteFailure() {
  if (outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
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
