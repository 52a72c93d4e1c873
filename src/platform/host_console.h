// Standard input and output as the console: UTF-8 on the host side, code page
// 437 inside. Output is buffered and flushed before every read and at the end.
#pragma once

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace qx {

class HostConsole : public Console {
 public:
  HostConsole(std::FILE* in = stdin, std::FILE* out = stdout);
  ~HostConsole() override;

  void Write(std::string_view text) override;
  void WriteRaw(std::string_view bytes) override;
  void WriteChar(char c) override;
  bool ReadLine(std::string& line) override;
  bool InputEnded() const override { return ended_; }
  void Flush();
  // Whether some output could not be handed to the host (a closed or full
  // standard output), and the host's error number of the first such failure.
  bool OutputFailed() const { return outputError_ != 0; }
  int OutputError() const { return outputError_; }

 private:
  // Hands what is pending to the output stream, without flushing it.
  void Pass();
  void NoteFailure();

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::string pending_;
  bool ended_ = false;
  int outputError_ = 0;
};

}  // namespace qx
