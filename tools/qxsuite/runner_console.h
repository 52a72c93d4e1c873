// The runner's own dialogue at the terminal: the main menu, its questions
// and the lines that say what a hand-over did. Texts are code page 437, as
// the search program's are, and go out as UTF-8; a typed line comes back as
// the bytes typed, because what is typed here is a host file name, never a
// search word. The runner reads no further ahead in its standard input than
// the lines it takes, so that the programs it starts read the rest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qxsuite {

enum class Typed { kLine, kTooLong, kEnded };

class RunnerConsole {
 public:
  virtual ~RunnerConsole() = default;

  // Writes code page 437 text. False once the output has failed.
  virtual bool Write(std::string_view cp437) = 0;
  // The next typed line without its line end (and a "\r" before it). A line
  // longer than kMaxTypedLine bytes is read to its end and not kept.
  virtual Typed ReadLine(std::string& line) = 0;

  bool WriteLine(std::string_view cp437) { return Write(cp437) && Write("\n"); }
};

// Longer than any path the host takes.
inline constexpr size_t kMaxTypedLine = 4096;

// Standard input and output. Each text is written at once, so that it stands
// before whatever a program started next writes to the same terminal; input
// is read a byte at a time.
class HostRunnerConsole : public RunnerConsole {
 public:
  bool Write(std::string_view cp437) override;
  Typed ReadLine(std::string& line) override;
  // The host's error number of the first failed write; 0 while none failed.
  int OutputError() const { return outputError_; }

 private:
  int outputError_ = 0;
  bool ended_ = false;
};

}  // namespace qxsuite
