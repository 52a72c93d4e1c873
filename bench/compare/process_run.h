// One program run as the comparison measures it: in its own working
// directory, standard input from a file and standard output to a file (or
// /dev/null), started by the small program qxspawn (spawn_one.cpp), which
// times it from just before its fork to just after wait4 and takes its peak
// resident set from wait4.
#pragma once

#include <string>
#include <vector>

namespace qxbench {

struct ProcessSetup {
  std::vector<std::string> argv;          // argv[0] is the program's path or a name on PATH
  std::string directory;                  // working directory
  std::string input = "/dev/null";        // standard input
  std::string output = "/dev/null";       // standard output
  std::string errorOutput;                // standard error; empty: the driver's own
  std::vector<std::string> environment;   // "NAME=VALUE" added to the driver's environment
  std::vector<std::string> removeBefore;  // paths removed (recursively) before the run, untimed
};

struct ProcessResult {
  bool started = false;
  int exitStatus = -1;  // -1 when the program did not exit normally
  double seconds = 0;
  long peakKiB = 0;
  std::string error;  // why it did not start or end normally
};

struct Spawner {
  std::string program;  // qxspawn
  std::string result;   // the file it reports in
};

ProcessResult RunProcess(const Spawner& spawner, const ProcessSetup& setup);

// The setup's command line, as a shell would show it, for messages.
std::string CommandLine(const ProcessSetup& setup);

}  // namespace qxbench
