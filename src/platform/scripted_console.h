// A console for tests: typed lines come from a list, everything written is
// collected as code page 437 text (terminal texts as their raw bytes).
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace qx {

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> lines = {})
      : lines_(lines.begin(), lines.end()) {}

  void Write(std::string_view text) override { output_ += text; }
  void WriteRaw(std::string_view bytes) override { output_ += bytes; }
  bool ReadLine(std::string& line) override {
    line.clear();
    if (lines_.empty()) {
      ended_ = true;
      return false;
    }
    line = lines_.front();
    lines_.pop_front();
    ++reads_;
    return true;
  }
  bool InputEnded() const override { return ended_; }

  void Type(const std::string& line) { lines_.push_back(line); }
  const std::string& Output() const { return output_; }
  std::string TakeOutput() { return std::exchange(output_, std::string()); }
  int Reads() const { return reads_; }
  size_t LinesLeft() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
  std::string output_;
  bool ended_ = false;
  int reads_ = 0;
};

}  // namespace qx
