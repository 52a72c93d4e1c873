/*
 * Runs a program of the build in a child process and keeps what it left for the test to compare.
 * RunTranscript lays the case's files out in a working directory, starts the child with its
 * standard streams redirected, polls until it ends or the deadline passes, and reads the streams
 * back. The input, the captured streams and the fault log lie beside the working directory, so
 * they do not show up among the program's files. The result shares ownership of the directory, and
 * its file methods read from disk when called.
 */
#include "support/transcript.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace qxtest {
namespace {

constexpr const char* kRunDir = "run";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The backslash is doubled so that a literal \x1B in a text can be told from the escaped control
// byte 0x1B.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u == '\\') {
      out += "\\\\";
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;  // UTF-8 shows as it is
    }
  }
  return out;
}

// The environment of the child: ours without the program's fault variables
// and the ones this case sets, plus those.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  // n covers the name and its '=': "TZ=UTC" compares three bytes and drops an inherited TZ but not
  // TZDIR. An entry needs its '=', since without one n wraps to 0 and matches every variable.
  const auto setByCase = [&](const char* e) {
    for (const std::string& x : extra) {
      const size_t n = x.find('=') + 1;
      if (std::strncmp(e, x.c_str(), n) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "QXSUCHE_", 8) != 0 && !setByCase(*e)) env.emplace_back(*e);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// execve wants arrays that end in a null pointer. The pointers lead into the strings, so the
// vector must stay alive and unchanged until then.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool TranscriptResult::Exists(const std::string& rel) const {
  return root != nullptr && root->Exists(std::string(kRunDir) + "/" + rel);
}

std::string TranscriptResult::File(const std::string& rel) const {
  return root != nullptr ? root->Read(std::string(kRunDir) + "/" + rel) : "";
}

std::vector<std::string> TranscriptResult::Files() const {
  std::vector<std::string> files;
  if (root == nullptr) return files;
  const std::string prefix = std::string(kRunDir) + "/";
  for (const std::string& f : root->Files()) {
    // "run/B/DOC.QX0" becomes "B/DOC.QX0"; "stdout" and the like lack the prefix and drop out.
    if (f.rfind(prefix, 0) == 0) files.push_back(f.substr(prefix.size()));
  }
  return files;
}

std::map<std::string, std::string> TranscriptResult::LeftFiles() const {
  std::map<std::string, std::string> files;
  for (const std::string& rel : Files()) files[rel] = File(rel);
  return files;
}

TranscriptResult RunTranscript(const TranscriptCase& c) {
  TranscriptResult result;
  result.root = std::make_shared<TempDir>();
  const TempDir& root = *result.root;
  root.MakeDirectory(kRunDir);
  result.dir = root.PathOf(kRunDir);
  for (const auto& [rel, bytes] : c.files) root.Write(std::string(kRunDir) + "/" + rel, bytes);
  if (c.setup) c.setup(result.dir);
  root.Write("stdin", c.input);

  // Asking for the log alone also picks the fault build; its plan variable is then set but empty.
  const bool faultBuild = !c.faultPlan.empty() || c.wantFaultLog;
  const std::string program = !c.program.empty() ? c.program
                              : faultBuild       ? "qxsuche_faults"
                                                 : "qxsuche";
  std::vector<std::string> args{std::string(QX_BINARY_DIR) + "/" + program};
  args.insert(args.end(), c.arguments.begin(), c.arguments.end());
  std::vector<std::string> extra = c.environment;
  if (faultBuild) extra.push_back("QXSUCHE_FAULT_PLAN=" + c.faultPlan);
  if (c.wantFaultLog) extra.push_back("QXSUCHE_FAULT_LOG=" + root.PathOf("fault.log"));
  std::vector<std::string> env = ChildEnvironment(extra);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  int pipeEnds[2] = {-1, -1};
  // Close-on-exec matters for the write end: if the program inherited it, its standard input would
  // not come to an end.
  if (c.inputThroughPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  const int in =
      c.inputThroughPipe ? pipeEnds[0] : ::open(root.PathOf("stdin").c_str(), O_RDONLY | O_CLOEXEC);
  const std::string outPath = c.standardOutput.empty() ? root.PathOf("stdout") : c.standardOutput;
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err =
      ::open(root.PathOf("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0 || err < 0) {
    ADD_FAILURE() << "cannot open the transcript's own files in " << root.path();
    return result;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The copies dup2 makes are not close-on-exec, so they survive execve while the originals
    // close. On failure the child leaves with _exit, which does not flush the stdio buffers copied
    // from the test process.
    if (::chdir(result.dir.c_str()) != 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0) {
      ::_exit(126);
    }
    // Closed after the redirection, which would otherwise open them again.
    for (const int fd : c.closedDescriptors) ::close(fd);
    // Set in the child so that the test process keeps its own limit; it also covers the redirected
    // output files.
    if (c.fileSizeLimit != 0) {
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in);
  ::close(out);
  ::close(err);
  if (c.inputThroughPipe) {
    // A program that ends before it read everything closes the pipe: no signal.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    // Output does not come back through a pipe, so the program cannot block on a full one while
    // its input is still being written.
    for (size_t done = 0; pid > 0 && done < c.input.size();) {
      const ssize_t n = ::write(pipeEnds[1], c.input.data() + done, c.input.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(pipeEnds[1]);
    ::signal(SIGPIPE, previous);
  }
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.timeoutSeconds);
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      ADD_FAILURE() << "waitpid failed";
      return result;
    }
    // Checked after waitpid, so a program found to have ended is not reported as timed out. The
    // second waitpid blocks until the killed child is reaped and fills in status.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  // Stays empty when the case sent standard output elsewhere, as no stdout file was made.
  result.output = root.Read("stdout");
  result.errorOutput = root.Read("stderr");
  if (c.wantFaultLog) result.faultLog = SplitLines(root.Read("fault.log"));
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);

  // The timeout comes first because the kill also leaves exitStatus -1 and SIGKILL, which
  // killedByPlan would accept as the expected end.
  if (result.timedOut) {
    ADD_FAILURE() << args[0] << " still ran after " << c.timeoutSeconds
                  << " s and was killed; output so far:\n"
                  << result.output;
  } else if (result.exitStatus == 126 || result.exitStatus == 127) {
    ADD_FAILURE() << "cannot start " << args[0];
  } else if (result.exitStatus < 0 && !(c.killedByPlan && result.signal == SIGKILL)) {
    ADD_FAILURE() << args[0] << " ended by signal " << WTERMSIG(status) << "\n"
                  << result.errorOutput;
  }
  // Checked apart from the exit status, as an undefined-behaviour report need not end the program.
  if (result.errorOutput.find("Sanitizer") != std::string::npos ||
      result.errorOutput.find("runtime error:") != std::string::npos) {
    ADD_FAILURE() << "sanitizer report from " << args[0] << ":\n" << result.errorOutput;
  }
  return result;
}

TranscriptResult RunTranscript(const std::map<std::string, std::string>& files,
                               const std::string& input, const std::string& faultPlan) {
  TranscriptCase c;
  c.files = files;
  c.input = input;
  c.faultPlan = faultPlan;
  return RunTranscript(c);
}

::testing::AssertionResult SameText(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = SplitLines(expected);
  const std::vector<std::string> got = SplitLines(actual);
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  auto failure = ::testing::AssertionFailure();
  failure << "texts differ at line " << line + 1 << " (expected " << expected.size()
          << " bytes, got " << actual.size() << ")\n";
  // Up to two agreeing lines lead in, then up to three from each text: a difference at index 5
  // shows 3 and 4 first.
  for (size_t i = line >= 2 ? line - 2 : 0; i < line; ++i) {
    failure << "    " << Escaped(want[i]) << "\n";
  }
  for (size_t i = line; i < line + 3 && i < want.size(); ++i) {
    failure << "  - " << Escaped(want[i]) << "\n";
  }
  for (size_t i = line; i < line + 3 && i < got.size(); ++i) {
    failure << "  + " << Escaped(got[i]) << "\n";
  }
  // "a\n" and "a" split into the same lines, as getline drops the line end.
  if (line >= want.size() && line >= got.size()) {
    failure << "  (the lines agree; the texts differ in their last line end)\n";
  }
  return failure;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void ExpectFileBytes(const TranscriptResult& result, const std::string& rel,
                     const std::string& bytes) {
  // File gives "" for a missing file, which would pass for an empty one.
  if (!result.Exists(rel)) {
    ADD_FAILURE() << rel << " does not exist";
    return;
  }
  const std::string actual = result.File(rel);
  if (actual == bytes) return;
  // If one content is the start of the other, at ends as the shorter length: "AB" against "ABC"
  // differs at offset 2, and the shorter side shows no bytes.
  size_t at = 0;
  while (at < actual.size() && at < bytes.size() && actual[at] == bytes[at]) ++at;
  const auto show = [&](const std::string& b) {
    std::ostringstream hex;
    for (size_t i = at; i < b.size() && i < at + 16; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(b[i]));
      hex << byte;
    }
    return hex.str();
  };
  ADD_FAILURE() << rel << ": " << actual.size() << " bytes, expected " << bytes.size()
                << "; first difference at offset " << at << "\n  expected: " << show(bytes)
                << "\n  actual:   " << show(actual);
}

}  // namespace qxtest
