// Entry point of the suite runner: qxsuite [--program PATH] [DIRECTORY].
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>

#include "qxsuite/suite_runner.h"

namespace {

constexpr const char* kUsage =
    "usage: qxsuite [--program PATH] [DIRECTORY]\n"
    "Runs qxsuche in DIRECTORY (the current one without it) and after each run what\n"
    "QX1.BAT names: QXMENY ends; a hand-over opens the work file in $VISUAL, $EDITOR\n"
    "or vi and starts qxsuche again. --program names the search program (default: the\n"
    "qxsuche beside qxsuite). Exit status 0 at QXMENY, 1 when the session stops.\n";

// The search program beside this one.
std::string SearchProgramBesideMe(const char* argv0) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/qxsuche";
}

}  // namespace

int main(int argc, char** argv) {
  qxsuite::SuiteOptions options;
  options.program = SearchProgramBesideMe(argv[0]);
  bool directoryGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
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
  return qxsuite::RunSuite(options, std::cerr);
}
