#include "qxsuite/suite_runner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "qxsuite/next_program.h"
#include "qxsuite/work_file_text.h"

namespace qxsuite {
namespace {

constexpr const char* kBatch = "QX1.BAT";

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return static_cast<bool>(out);
}

// Runs a program with its arguments as they are (no shell), in a directory,
// on this process's console. The exit status; -1 when it could not be
// started or did not exit normally (started tells which).
int RunProgram(const std::vector<std::string>& words, const std::string& directory, bool& started) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  int failure[2];
  started = false;
  if (::pipe2(failure, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(failure[0]);
    if (directory.empty() || ::chdir(directory.c_str()) == 0) ::execvp(argv[0], argv.data());
    const int error = errno;
    (void)!::write(failure[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(failure[1]);
  if (pid < 0) {
    ::close(failure[0]);
    return -1;
  }
  int error = 0;
  ssize_t n;
  do {
    n = ::read(failure[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  ::close(failure[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  started = n == 0;
  if (!started || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The work file in the editor: a UTF-8 copy with LF lines in a directory of
// its own, and the edited copy back in place of the work file in one step.
bool EditWorkFile(const SuiteOptions& o, const std::string& workFile, std::ostream& err) {
  const std::string path = o.directory + "/" + workFile;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    err << "qxsuite: the work file " << path << " is missing or not a regular file\n";
    return false;
  }
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    err << "qxsuite: cannot read the work file " << path << "\n";
    return false;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string scratch =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qxsuite-XXXXXX";
  if (::mkdtemp(scratch.data()) == nullptr) {
    err << "qxsuite: cannot make a directory for the edited copy\n";
    return false;
  }
  const std::string copy = scratch + "/" + workFile.substr(workFile.rfind('/') + 1);
  std::string edited;
  bool ok = WriteFile(copy, WorkFileToEditText(bytes));
  if (ok) {
    std::vector<std::string> command = o.editor;
    command.push_back(copy);
    bool started = false;
    const int status = RunProgram(command, "", started);
    if (!started) {
      err << "qxsuite: cannot start the editor " << o.editor.front() << "\n";
      ok = false;
    } else if (status != 0) {
      err << "qxsuite: the editor ended with status " << status
          << "; the work file stays as it was\n";
      ok = false;
    }
  }
  ok = ok && ReadFile(copy, edited);
  ::unlink(copy.c_str());
  ::rmdir(scratch.c_str());
  if (!ok) return false;
  std::string dropped;
  const std::string back = EditTextToWorkFile(edited, &dropped);
  if (!dropped.empty()) {
    err << "qxsuite: characters that code page 437 lacks were left out: " << dropped << "\n";
  }
  const std::string fresh = path + "~";
  if (!WriteFile(fresh, back) || std::rename(fresh.c_str(), path.c_str()) != 0) {
    ::unlink(fresh.c_str());
    err << "qxsuite: cannot write the work file " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> EditorCommand(const char* visual, const char* editor) {
  const char* chosen = "vi";
  if (visual != nullptr && *visual != '\0') {
    chosen = visual;
  } else if (editor != nullptr && *editor != '\0') {
    chosen = editor;
  }
  std::vector<std::string> words;
  std::istringstream in(chosen);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) words.push_back("vi");
  return words;
}

int RunSuite(const SuiteOptions& o, std::ostream& err) {
  const std::string batchPath = o.directory + "/" + kBatch;
  for (;;) {
    if (::unlink(batchPath.c_str()) != 0 && errno != ENOENT) {
      err << "qxsuite: cannot remove " << batchPath << "\n";
      return 1;
    }
    bool started = false;
    const int status = RunProgram({o.program}, o.directory, started);
    if (!started) {
      err << "qxsuite: cannot start " << o.program << " in " << o.directory << "\n";
      return 1;
    }
    if (status != 0) {
      err << "qxsuite: " << o.program << " ended with status " << status
          << (status == 1 ? " after a file error" : "") << "\n";
      return 1;
    }
    std::string batch;
    if (!ReadFile(batchPath, batch)) {
      err << "qxsuite: " << o.program << " left no " << kBatch << "\n";
      return 1;
    }
    NextProgram next;
    std::string error;
    if (!ReadNextProgram(batch, next, error)) {
      err << "qxsuite: " << error << "; nothing is run\n";
      return 1;
    }
    if (next.menu) return 0;
    if (!EditWorkFile(o, next.workFile, err)) return 1;
  }
}

}  // namespace qxsuite
