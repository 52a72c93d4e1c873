// Warnings of a build, kept by kind so that a real library with thousands of
// alike problems gives a readable report: the first few of each kind with
// their file and line, then how many more there were.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace qxdb {

inline constexpr size_t kWarningsShownPerKind = 5;

class WarningLog {
 public:
  // text: "FILE:LINE: what"; kind: a short plural naming what it is about.
  void Add(const std::string& kind, std::string text);

  size_t Count(const std::string& kind) const;
  bool Empty() const { return kinds_.empty(); }

  // Each kind in the order it first came: up to kWarningsShownPerKind lines
  // "qxdb: warning: TEXT", then "qxdb: warning: N more KIND".
  void Print(std::ostream& err) const;

 private:
  struct Kind {
    std::string name;
    std::vector<std::string> shown;
    size_t count = 0;
  };
  std::vector<Kind> kinds_;
};

}  // namespace qxdb
