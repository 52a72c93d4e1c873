#include "qxsuite/runner_console.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace qxsuite {

bool HostRunnerConsole::Write(std::string_view cp437) {
  if (outputError_ != 0) return false;
  std::string utf8;
  qx::AppendCp437AsUtf8(utf8, cp437);
  for (size_t done = 0; done < utf8.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outputError_ = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

Typed HostRunnerConsole::ReadLine(std::string& line) {
  line.clear();
  if (ended_) return Typed::kEnded;
  bool any = false;
  bool tooLong = false;
  for (;;) {
    char c;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of the input, or an input that cannot be read
    any = true;
    if (c == '\n') break;
    // One byte more than a line keeps: the "\r" that may end it.
    if (line.size() <= kMaxTypedLine) {
      line += c;
    } else {
      tooLong = true;
    }
  }
  if (!any) {
    ended_ = true;
    return Typed::kEnded;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (tooLong || line.size() > kMaxTypedLine) {
    line.clear();
    return Typed::kTooLong;
  }
  return Typed::kLine;
}

}  // namespace qxsuite
