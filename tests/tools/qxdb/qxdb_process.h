// Files and runs of the qxdb binary for the tests that drive it from outside.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_directory.h"

namespace qxdb::testing {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

enum class Shown { kErrors, kAll };

// Runs qxdb in the directory; returns its exit status (-1 when it did not end
// by itself within two minutes) and puts its standard error, or with kAll
// everything it wrote, into *text.
inline int RunQxdb(const std::string& args, const ScratchDirectory& tmp,
                   std::string* text = nullptr, Shown shown = Shown::kErrors) {
  const std::string redirect = shown == Shown::kAll ? " >qxdb.out 2>&1" : " >qxdb.out 2>qxdb.err";
  const std::string cmd =
      "cd '" + tmp.path() + "' && timeout 120 " QX_BINARY_DIR "/qxdb " + args + redirect;
  const int status = std::system(cmd.c_str());
  if (text != nullptr) {
    const std::vector<uint8_t> t =
        ReadBytes(tmp / (shown == Shown::kAll ? "qxdb.out" : "qxdb.err"));
    text->assign(t.begin(), t.end());
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 124) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qxdb::testing
