// Entry point of the suite runner:
// qxsuite [--no-menu] [--program PATH] [--qxdb PATH] [DIRECTORY].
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
    "usage: qxsuite [--no-menu] [--program PATH] [--qxdb PATH] [DIRECTORY] | --version | "
    "--help: runs qxsuche in DIRECTORY, each hand-over in $VISUAL, $EDITOR or vi, and the "
    "main menu (man qxsuite)\n";
constexpr const char* kVersion = "qxsuite 1.0\n";

// A program of the suite beside this one.
std::string ProgramBesideMe(const char* argv0, const char* name) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + name;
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
  options.program = ProgramBesideMe(argv[0], "qxsuche");
  options.databaseTool = ProgramBesideMe(argv[0], "qxdb");
  bool directoryGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "--version") {
      return PrintLine(arg == "--help" ? kUsage : kVersion);
    }
    if (arg == "--program" && i + 1 < argc) {
      options.program = argv[++i];
    } else if (arg == "--qxdb" && i + 1 < argc) {
      options.databaseTool = argv[++i];
    } else if (arg == "--no-menu") {
      options.menu = false;
    } else if (!arg.empty() && arg[0] != '-' && !directoryGiven) {
      options.directory = arg;
      directoryGiven = true;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  // The search program starts in the database directory: a relative path to
  // it is taken from here, as is the database tool's.
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) != nullptr) {
    for (std::string* path : {&options.program, &options.databaseTool}) {
      if (path->find('/') != std::string::npos && (*path)[0] != '/') {
        *path = std::string(here) + "/" + *path;
      }
    }
  }
  options.editor = qxsuite::EditorCommand(std::getenv("VISUAL"), std::getenv("EDITOR"));
  qxsuite::HostRunnerConsole console;
  int status = qxsuite::RunSuite(options, console, std::cerr);
  if (console.OutputError() != 0) {
    std::cerr << "qxsuite: cannot write to standard output: "
              << std::strerror(console.OutputError()) << "\n";
    status = 1;
  }
  // A message that could not be written is a failure of its own.
  return status == 0 && !std::cerr ? 1 : status;
}
