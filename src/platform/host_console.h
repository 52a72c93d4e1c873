// Standard input and output as the console: UTF-8 on the host side, code page
// 437 inside. Output is buffered and flushed before every read and at the end.
#pragma once

#include <cstdio>
#include <memory>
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
  // Output is handed to the host in pieces of about kOutputPiece bytes, so
  // that a long listing needs no more memory than a short one; what is
  // pending waits in a buffer of kPendingRoom bytes.
  static constexpr size_t kOutputPiece = 16 * 1024;
  static constexpr size_t kPendingRoom = 2 * kOutputPiece;

  // Text with bytes above 0x7F, in UTF-8.
  void WriteConverted(std::string_view text);
  // Adds bytes as they are to what is pending; a piece goes out once it is
  // full.
  void Append(std::string_view bytes);
  // Hands what is pending to the output stream, without flushing it.
  void Pass();
  void NoteFailure();
  // Whether the input is a regular file, whose position can be set.
  bool InputIsFile();
  // The next line's bytes up to its line end (kept up to kMaxRawLine bytes);
  // false when the input has ended before the first byte.
  bool ReadStreamLine(std::string& raw);
  bool ReadFileLine(std::string& raw);

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::unique_ptr<char[]> pending_;
  size_t pendingLength_ = 0;
  bool ended_ = false;
  enum class InputKind { kUnknown, kFile, kStream };
  InputKind inputKind_ = InputKind::kUnknown;
  int outputError_ = 0;
};

}  // namespace qx
