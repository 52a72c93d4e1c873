#include "platform/host_console.h"

#include <cerrno>

#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"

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
    errno = 0;
    if (std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size()) NoteFailure();
    pending_.clear();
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
  bool any = false;
  for (;;) {
    const int c = std::fgetc(in_);
    if (c == EOF) {
      // A last line without its line end still counts as a line; the input
      // has ended only for a read that finds nothing at all.
      ended_ = !any;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (raw.size() < kMaxRawLine) raw += static_cast<char>(c);
  }
  if (!any) return false;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  line = Utf8ToCp437(raw);
  return true;
}

}  // namespace qx
