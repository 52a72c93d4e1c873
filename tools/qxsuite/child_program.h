// The programs the runner starts on its own console: the search program and
// the user's editor. Each gets its arguments as they are (no shell) and the
// signal dispositions the runner itself was started with.
#pragma once

#include <string>
#include <vector>

namespace qxsuite {

struct ProgramEnd {
  bool started = false;  // false: it could not be started (error holds the errno)
  int error = 0;
  bool exited = false;  // it ended by exit(): status holds its exit status
  int status = 0;
  int signal = 0;  // else the signal that ended it
};

// Whether a Ctrl-C or Ctrl-\ at the terminal, which reaches the runner as
// well as the program, may end the runner. While the editor runs it may
// not: the user's edit is copied back when the editor ends, whatever the
// editor made of the key. Nor while a program of the main menu runs: the
// key ends that program, and the menu goes on.
enum class Interrupts { kEndTheRunner, kIgnoredByTheRunner };

// Runs words[0] with the other words as its arguments, in directory (the
// runner's own when empty), and waits for its end.
ProgramEnd RunProgram(const std::vector<std::string>& words, const std::string& directory,
                      Interrupts interrupts);

// The runner ignores SIGPIPE from its start, so that a broken standard error
// is a write error it reports by its exit status, not its end; each program
// it starts gets the disposition back that the runner found.
void IgnoreBrokenPipes();

}  // namespace qxsuite
