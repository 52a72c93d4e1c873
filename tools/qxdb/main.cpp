// Entry point of the database tool: runs the subcommand the first argument
// names (commands.h).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "qxdb/commands.h"

namespace {

// A standard stream the caller closed is held open on /dev/null, so that no
// file the tool opens takes its number and receives its output; true when
// it was closed.
bool HoldOpen(int fd) {
  if (::fcntl(fd, F_GETFD) != -1) return false;
  const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (null >= 0 && null != fd) {
    ::dup2(null, fd);
    ::close(null);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  HoldOpen(STDIN_FILENO);
  const bool outClosed = HoldOpen(STDOUT_FILENO);
  HoldOpen(STDERR_FILENO);
  if (outClosed) std::cout.setstate(std::ios::badbit);
  // A write over the file-size limit fails with EFBIG and is reported like
  // any failed write, instead of ending the process without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  int status = 0;
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    status = qxdb::RunQxdb(args, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // Every staged file and directory has gone with its object on the way
    // out.
    std::cerr << "qxdb: out of memory\n";
    return 1;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "qxdb: standard output cannot be written" << (outClosed ? " (it is closed)" : "")
              << '\n';
    return status != 0 ? status : 1;
  }
  return status;
}
