// Result of an operation of the database tool: ok, or a message that names
// the file and line (or block and record) at fault.
#pragma once

#include <string>
#include <utility>

namespace qxdb {

struct Status {
  bool ok = true;
  std::string message;
};

inline Status Ok() { return {}; }
inline Status Error(std::string message) { return {false, std::move(message)}; }

// "FILE:LINE: what" for errors in a source file.
inline Status SourceError(const std::string& file, int line, const std::string& what) {
  return Error(file + ":" + std::to_string(line) + ": " + what);
}

}  // namespace qxdb
