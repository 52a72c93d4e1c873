// A fresh directory under TMPDIR (or /tmp) for one test, removed with the
// object unless QX_KEEP_TRANSCRIPTS is set in the environment.
#pragma once

#include <string>
#include <vector>

namespace qxtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir&& other) noexcept;
  TempDir& operator=(TempDir&& other) noexcept;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& rel) const { return path_ + "/" + rel; }
  std::string operator/(const std::string& rel) const { return PathOf(rel); }

  // Writes the bytes to rel, creating the directories on the way.
  void Write(const std::string& rel, const std::string& bytes) const;
  void MakeDirectory(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // The file's bytes; "" when it cannot be read.
  std::string Read(const std::string& rel) const;
  // Every regular file below the directory, as sorted relative paths.
  std::vector<std::string> Files() const;

 private:
  std::string path_;
};

}  // namespace qxtest
