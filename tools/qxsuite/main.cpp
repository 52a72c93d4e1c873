// Entry point of the suite runner: qxsuite [--program PATH] [DIRECTORY].
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "qxsuite/child_program.h"
#include "qxsuite/suite_runner.h"

namespace {

constexpr const char* kUsage =
    "usage: qxsuite [--program PATH] [DIRECTORY] | --version | --help: runs qxsuche in "
    "DIRECTORY and each hand-over in $VISUAL, $EDITOR or vi (man qxsuite)\n";
constexpr const char* kVersion = "qxsuite 1.0\n";

// The search program beside this one.
std::string SearchProgramBesideMe(const char* argv0) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/qxsuche";
}

// A standard stream the runner was started without gets a descriptor that
// refuses every write, so that no file the runner opens takes its number
// (and a message meant for the user lands in it), while writing to it still
// fails as it would have.
void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: the lower ones are open by now.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) ::close(held);
  }
}

// Writes a text to standard output; an error is reported on standard error.
int PrintLine(const char* text) {
  const size_t size = std::strlen(text);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(STDOUT_FILENO, text + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::cerr << "qxsuite: cannot write to standard output: "
                << std::strerror(n < 0 ? errno : EIO) << "\n";
      return 1;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  qxsuite::IgnoreBrokenPipes();
  qxsuite::SuiteOptions options;
  options.program = SearchProgramBesideMe(argv[0]);
  bool directoryGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      return PrintLine(arg == "--help" ? kUsage : kVersion);
    }
    if (arg == "--program" && i + 1 < argc) {
      options.program = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && !directoryGiven) {
      options.directory = arg;
      directoryGiven = true;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  // The search program starts in the database directory: a relative path to
  // it is taken from here.
  if (options.program.find('/') != std::string::npos && options.program[0] != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) != nullptr)
      options.program = std::string(here) + "/" + options.program;
  }
  options.editor = qxsuite::EditorCommand(std::getenv("VISUAL"), std::getenv("EDITOR"));
  const int status = qxsuite::RunSuite(options, std::cerr);
  // A message that could not be written is a failure of its own.
  return status == 0 && !std::cerr ? 1 : status;
}
