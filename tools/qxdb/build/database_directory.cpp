#include "qxdb/build/database_directory.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace qxdb {
namespace {

namespace fs = std::filesystem;

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool Replaceable(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  return fs::is_empty(dir, ec) || fs::exists(dir / "QXSYS.COM", ec);
}

bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

// Moves the old directory aside first, so that it comes back if the new one
// cannot take its place.
bool ReplaceDirectory(const fs::path& fresh, const fs::path& dir) {
  const fs::path old = dir.string() + ".qxdb-old-" + std::to_string(getpid());
  std::error_code ec;
  if (fs::exists(old, ec) || !Rename(dir, old)) return false;
  if (!Rename(fresh, dir)) {
    Rename(old, dir);
    return false;
  }
  fs::remove_all(old, ec);
  return true;
}

// A directory beside dir that no one else uses.
fs::path TemporaryBeside(const fs::path& dir) {
  const std::string base = dir.filename().string() + ".qxdb-" + std::to_string(getpid()) + "-";
  std::error_code ec;
  for (int i = 0;; ++i) {
    fs::path candidate = dir.parent_path() / (base + std::to_string(i));
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec || i > 1000) return {};
  }
}

}  // namespace

StagedDirectory::~StagedDirectory() {
  std::error_code ec;
  if (!tmp_.empty()) fs::remove_all(tmp_, ec);
}

Status StagedDirectory::Open(const std::string& dirName, char drive) {
  dirName_ = dirName;
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(dirName), ec).lexically_normal();
  if (dir.has_filename() == false) dir = dir.parent_path();
  dir_ = dir.string();
  if (fs::exists(dir, ec) && !Replaceable(dir)) {
    return Error(dirName + ": exists and is not a database directory; not replaced");
  }
  tmp_ = TemporaryBeside(dir).string();
  if (tmp_.empty()) return Error(dirName + ": cannot create a directory beside it");
  letter_.assign(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  if (!fs::create_directory(fs::path(tmp_) / letter_, ec)) return Failed();
  return Ok();
}

std::string StagedDirectory::PathOf(const std::string& name, bool inDriveDirectory) const {
  const fs::path tmp(tmp_);
  return (inDriveDirectory ? tmp / letter_ / name : tmp / name).string();
}

Status StagedDirectory::Write(const DatabaseFile& f) {
  if (tmp_.empty() || !WriteFile(PathOf(f.name, f.inDriveDirectory), *f.bytes)) return Failed();
  return Ok();
}

Status StagedDirectory::Commit() {
  if (tmp_.empty()) return Failed();
  std::error_code ec;
  const fs::path dir(dir_);
  const bool ok = fs::exists(dir, ec) ? ReplaceDirectory(tmp_, dir) : Rename(tmp_, dir);
  if (!ok) return Failed();
  tmp_.clear();
  return Ok();
}

Status StagedDirectory::Failed() {
  std::error_code ec;
  if (!tmp_.empty()) fs::remove_all(tmp_, ec);
  tmp_.clear();
  return Error(dirName_ + ": cannot write the database");
}

Status WriteDatabaseDirectory(const std::string& dirName, char drive,
                              const std::vector<DatabaseFile>& files) {
  StagedDirectory staged;
  if (Status st = staged.Open(dirName, drive); !st.ok) return st;
  for (const DatabaseFile& f : files) {
    if (Status st = staged.Write(f); !st.ok) return st;
  }
  return staged.Commit();
}

}  // namespace qxdb
