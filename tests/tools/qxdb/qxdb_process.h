// Files and runs of the qxdb binary for the tests that drive it from outside.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// Every regular file under dir with its bytes, links not followed
// (a link as "-> target"), without the output files of RunQxdb.
inline std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const std::filesystem::directory_entry& e :
       std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    if (e.is_symlink()) {
      files[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      const std::vector<uint8_t> b = ReadBytes(e.path().string());
      files[rel] = std::string(b.begin(), b.end());
    }
  }
  files.erase("qxdb.out");
  files.erase("qxdb.err");
  return files;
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

// Runs a shell script in the directory, with QXDB naming the qxdb binary
// (QXSUCHE the search program); the exit status (-1 when it did not end by
// itself within the seconds given, or ended by a signal), and its standard
// error in *err.
inline int RunScript(const std::string& script, const ScratchDirectory& tmp,
                     std::string* err = nullptr, int seconds = 30) {
  WriteText(tmp / "script.sh", script);
  const std::string cmd = "cd '" + tmp.path() +
                          "' && QXDB=" QX_BINARY_DIR "/qxdb QXSUCHE=" QX_BINARY_DIR
                          "/qxsuche timeout -s KILL " +
                          std::to_string(seconds) + " sh script.sh >script.out 2>script.err";
  const int status = std::system(cmd.c_str());
  if (err != nullptr) {
    const std::vector<uint8_t> t = ReadBytes(tmp / "script.err");
    err->assign(t.begin(), t.end());
  }
  if (!WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 137 || code >= 128 + 1 ? -1 : code;
}

// The totals line of a build's summary ("4 references from 2 files, ..."),
// behind the lines of the files; "" when there is none.
inline std::string TotalsLine(const std::string& out) {
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    const std::string line = out.substr(at, end - at);
    if (!line.empty() && line[0] >= '0' && line[0] <= '9' &&
        (line.find(" references from ") != std::string::npos ||
         line.find(" reference from ") != std::string::npos)) {
      return line;
    }
    at = end + 1;
  }
  return "";
}

}  // namespace qxdb::testing
