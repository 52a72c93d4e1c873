/*
 * Gives a test its own uniquely named directory, works on files in it by relative path and deletes
 * the tree in the destructor. An empty path_ stands for owning nothing, after a failed creation or
 * a move, and keeps the destructor from deleting. A failed creation or write is reported as a
 * non-fatal test failure, so the calling test runs on.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qxtest {
namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; taken as it is, it would put the directory into the root.
  // mkdtemp replaces the X characters in this string itself.
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qx-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return;
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  if (std::getenv("QX_KEEP_TRANSCRIPTS") != nullptr) {
    std::fprintf(stderr, "kept %s\n", path_.c_str());
    return;
  }
  // The error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    // old takes the present directory and removes it at the end of this block.
    TempDir old(std::move(*this));
    path_ = std::exchange(other.path_, std::string());
  }
  return *this;
}

void TempDir::Write(const std::string& rel, const std::string& bytes) const {
  const fs::path target = PathOf(rel);
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << target;
}

void TempDir::MakeDirectory(const std::string& rel) const { fs::create_directories(PathOf(rel)); }

bool TempDir::Exists(const std::string& rel) const {
  std::error_code ignored;
  return fs::exists(PathOf(rel), ignored);
}

std::string TempDir::Read(const std::string& rel) const {
  std::ifstream in(PathOf(rel), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), path_).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace qxtest
