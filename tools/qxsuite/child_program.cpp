#include "qxsuite/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qxsuite {
namespace {

// The SIGPIPE disposition the runner was started with, once it ignores the
// signal itself.
struct sigaction startPipe;
bool pipeIgnored = false;

struct sigaction Ignoring() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ignore;
}

}  // namespace

void IgnoreBrokenPipes() {
  const struct sigaction ignore = Ignoring();
  pipeIgnored = ::sigaction(SIGPIPE, &ignore, &startPipe) == 0;
}

ProgramEnd RunProgram(const std::vector<std::string>& words, const std::string& directory,
                      Interrupts interrupts) {
  ProgramEnd end;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  int failure[2];
  if (::pipe2(failure, O_CLOEXEC) != 0) {
    end.error = errno;
    return end;
  }
  // As system() does: the runner ignores the keys before the fork, so that
  // no key between fork and wait can end it, and the program gets the
  // dispositions back that the runner had.
  const bool ignoring = interrupts == Interrupts::kIgnoredByTheRunner;
  const struct sigaction ignore = Ignoring();
  struct sigaction oldInt, oldQuit;
  if (ignoring) {
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (ignoring) {
      ::sigaction(SIGINT, &oldInt, nullptr);
      ::sigaction(SIGQUIT, &oldQuit, nullptr);
    }
    if (pipeIgnored) ::sigaction(SIGPIPE, &startPipe, nullptr);
    ::close(failure[0]);
    if (directory.empty() || ::chdir(directory.c_str()) == 0) ::execvp(argv[0], argv.data());
    const int error = errno;
    (void)!::write(failure[1], &error, sizeof error);
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(failure[1]);
  if (pid > 0) {
    // The child's errno when exec failed; nothing (end of file) when it ran.
    int error = 0;
    ssize_t n;
    do {
      n = ::read(failure[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    end.started = n == 0;
    end.error = n > 0 ? error : 0;
    end.exited = end.started && WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = end.started && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  } else {
    end.error = forkError;
  }
  ::close(failure[0]);
  if (ignoring) {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
  }
  return end;
}

}  // namespace qxsuite
