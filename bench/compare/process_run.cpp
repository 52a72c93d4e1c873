/*
 * Runs one program through the helper named in Spawner and brings back its exit status, time and
 * peak memory. RunProcess hands the helper its orders as positional arguments, waits for it, then
 * reads the three numbers it left in the result file. Two exit statuses are kept apart: the
 * helper's own must be 0, while the measured program's comes out of the file.
 */
#include "compare/process_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace qxbench {
namespace {

// The pointers lead into the strings themselves, so the vector passed in must stay alive and
// unchanged while they are used. The closing null ends the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ProcessResult RunProcess(const Spawner& spawner, const ProcessSetup& setup) {
  ProcessResult r;
  for (const std::string& path : setup.removeBefore) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // With the old report gone, a helper that dies before writing cannot pass off the previous run's
  // numbers as its own.
  std::remove(spawner.result.c_str());
  std::vector<std::string> args{
      spawner.program, spawner.result, setup.directory,
      setup.input,     setup.output,   setup.errorOutput.empty() ? "-" : setup.errorOutput};
  args.insert(args.end(), setup.argv.begin(), setup.argv.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), setup.environment.begin(), setup.environment.end());
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], nullptr, nullptr, argp.data(), envp.data());
  // posix_spawn returns the error number instead of setting errno.
  if (spawned != 0) {
    r.error = spawner.program + ": " + std::strerror(spawned);
    return r;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      r.error = std::string("waitpid: ") + std::strerror(errno);
      return r;
    }
  }
  std::FILE* f = std::fopen(spawner.result.c_str(), "r");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || f == nullptr) {
    if (f != nullptr) std::fclose(f);
    r.error = spawner.program + " failed";
    return r;
  }
  const int fields = std::fscanf(f, "%d %lf %ld", &r.exitStatus, &r.seconds, &r.peakKiB);
  std::fclose(f);
  if (fields != 3) {
    r.error = spawner.program + ": no result";
    return r;
  }
  // Only 127 counts as not started; -1 leaves started true and just sets the error.
  r.started = r.exitStatus != 127;
  if (r.exitStatus == 127) r.error = "could not be started";
  if (r.exitStatus == -1) r.error = "did not exit normally";
  return r;
}

std::string CommandLine(const ProcessSetup& setup) {
  std::string line = "cd " + setup.directory + " &&";
  for (const std::string& a : setup.argv) line += " " + a;
  if (setup.input != "/dev/null") line += " < " + setup.input;
  if (setup.output != "/dev/null") line += " > " + setup.output;
  return line;
}

}  // namespace qxbench
