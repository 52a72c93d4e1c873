// The findings of a database check: one line per violation, each naming the
// file and the block or record at fault.
#pragma once

#include <string>
#include <vector>

namespace qxdb {

struct CheckReport {
  std::vector<std::string> problems;

  void Add(const std::string& where, const std::string& what) {
    problems.push_back(where + ": " + what);
  }
  bool Sound() const { return problems.empty(); }
};

}  // namespace qxdb
