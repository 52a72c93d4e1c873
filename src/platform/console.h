// The console behind the program: texts go out and typed lines come in as
// code page 437. The host version speaks UTF-8 over standard input and
// output; the scripted version serves tests.
#pragma once

#include <string>
#include <string_view>

namespace qx {

class Console {
 public:
  virtual ~Console() = default;

  // Writes code page 437 text.
  virtual void Write(std::string_view text) = 0;
  // Writes bytes unconverted (the terminal texts of the configuration).
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Writes one code page 437 character (a displayed text goes out this way).
  virtual void WriteChar(char c) { Write(std::string_view(&c, 1)); }
  // Reads the next typed line without its line end. Once the input has ended
  // every read yields the empty line and returns false.
  virtual bool ReadLine(std::string& line) = 0;
  // True once a read found the input ended (it returned no line).
  virtual bool InputEnded() const = 0;

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

}  // namespace qx
