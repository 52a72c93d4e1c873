// qxspawn: runs one program and reports its wall time, exit status and peak
// resident set. The comparison starts every measured program through it, so
// that the peak is the program's own: a child's peak counts the memory it
// shares with its parent until it runs the program, and this parent is
// small, while the driver that holds the index is not.
//
//   qxspawn RESULT DIR IN OUT ERR PROGRAM [ARG...]
//
// writes "STATUS SECONDS PEAK_KIB" to RESULT (STATUS -1: no normal exit, 127:
// the program could not be started); ERR "-" keeps standard error.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool Redirect(int fd, const char* path, int flags) {
  const int opened = open(path, flags, 0644);
  if (opened < 0) return false;
  if (opened != fd) {
    if (dup2(opened, fd) < 0) return false;
    close(opened);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: qxspawn RESULT DIR IN OUT ERR PROGRAM [ARG...]\n");
    return 2;
  }
  const char* result = argv[1];
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("qxspawn: fork");
    return 1;
  }
  if (pid == 0) {
    const int out = O_WRONLY | O_CREAT | O_TRUNC;
    if (chdir(argv[2]) != 0 || !Redirect(0, argv[3], O_RDONLY) || !Redirect(1, argv[4], out) ||
        (std::strcmp(argv[5], "-") != 0 && !Redirect(2, argv[5], out))) {
      _exit(127);
    }
    execvp(argv[6], argv + 6);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("qxspawn: wait4");
      return 1;
    }
  }
  const double seconds = Now() - start;
  std::FILE* f = std::fopen(result, "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "%d %.9f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds,
               usage.ru_maxrss);
  return std::fclose(f) == 0 ? 0 : 1;
}
