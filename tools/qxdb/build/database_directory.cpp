/*
 * Stages a database in a temporary directory and swaps it in by renaming. The path in tmp_ is the
 * state: while it is set the object owns that directory, and once Commit or Discard empties it,
 * Write and Commit fail. Calls run Open, then Write or streaming into PathOf, then Commit.
 */
#include "qxdb/build/database_directory.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "qxdb/base/new_file.h"
#include "qxdb/build/replaced_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

Status WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  NewFile file;
  if (Status st = file.Create(path.string()); !st.ok) return st;
  file.out().write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
  if (Status st = file.Close(); !st.ok) return st;
  file.Keep();
  return Ok();
}

// Gives failure as a value instead of an exception, which lets ReplaceDirectory undo its first
// step.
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
  // A leftover under the old name stops the swap before anything has moved.
  if (fs::exists(old, ec) || !Rename(dir, old)) return false;
  if (!Rename(fresh, dir)) {
    Rename(old, dir);
    return false;
  }
  // The new directory is already in place, so failing to delete the old one does not fail the
  // commit.
  fs::remove_all(old, ec);
  return true;
}

// A directory beside dir that no one else uses.
fs::path TemporaryBeside(const fs::path& dir) {
  const std::string base = dir.filename().string() + ".qxdb-" + std::to_string(getpid()) + "-";
  std::error_code ec;
  for (int i = 0;; ++i) {
    fs::path candidate = dir.parent_path() / (base + std::to_string(i));
    // Creating is itself the test: false without an error means the directory exists already, and
    // the next number is tried.
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec || i > 1000) return {};
  }
}

}  // namespace

StagedDirectory::~StagedDirectory() { Discard(); }

Status StagedDirectory::Open(const std::string& dirName, char drive,
                             const std::vector<std::string>& kept) {
  dirName_ = dirName;
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(dirName), ec).lexically_normal();
  // "/tmp/db/" has no filename part; unless it becomes "/tmp/db", the temporary directory would
  // land inside dir instead of beside it.
  if (dir.has_filename() == false) dir = dir.parent_path();
  dir_ = dir.string();
  if (Status st = CheckReplaceableDirectory(dirName, kept); !st.ok) return st;
  tmp_ = TemporaryBeside(dir).string();
  if (tmp_.empty()) return Error(dirName + ": cannot create a directory beside it");
  letter_.assign(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  if (!fs::create_directory(fs::path(tmp_) / letter_, ec)) return Failed(ec.message());
  return Ok();
}

std::string StagedDirectory::PathOf(const std::string& name, bool inDriveDirectory) const {
  const fs::path tmp(tmp_);
  return (inDriveDirectory ? tmp / letter_ / name : tmp / name).string();
}

Status StagedDirectory::Write(const DatabaseFile& f) {
  if (tmp_.empty()) return Failed("");
  const std::string path = PathOf(f.name, f.inDriveDirectory);
  if (Status st = WriteFile(path, *f.bytes); !st.ok) return FileFailed(path, st);
  return Ok();
}

Status StagedDirectory::Commit() {
  if (tmp_.empty()) return Failed("");
  std::error_code ec;
  const fs::path dir(dir_);
  const bool ok = fs::exists(dir, ec) ? ReplaceDirectory(tmp_, dir) : Rename(tmp_, dir);
  if (!ok) return Failed("it cannot take the place of the directory");
  // Ends the ownership, so the destructor has nothing left to remove.
  tmp_.clear();
  return Ok();
}

// Turns "/tmp/db.qxdb-7-0/B/DOC.QX0: File too large" into "B/DOC.QX0: File too large", since the
// temporary path means nothing to the user. The name is cut before Failed runs, because Discard
// empties tmp_.
Status StagedDirectory::FileFailed(const std::string& path, const Status& fileFailure) {
  const bool inside = !tmp_.empty() && path.rfind(tmp_ + "/", 0) == 0;
  const std::string shown = inside ? path.substr(tmp_.size() + 1) : path;
  const std::string& m = fileFailure.message;
  return Failed(shown + (m.rfind(path, 0) == 0 ? m.substr(path.size()) : ": " + m));
}

void StagedDirectory::Discard() {
  std::error_code ec;
  if (!tmp_.empty()) fs::remove_all(tmp_, ec);
  tmp_.clear();
}

Status StagedDirectory::Failed(const std::string& why) {
  Discard();
  return Error(dirName_ + ": cannot write the database" + (why.empty() ? "" : " (" + why + ")"));
}

// An early return needs no cleanup here: the destructor of staged removes what was written.
Status WriteDatabaseDirectory(const std::string& dirName, char drive,
                              const std::vector<DatabaseFile>& files) {
  StagedDirectory staged;
  if (Status st = staged.Open(dirName, drive, {}); !st.ok) return st;
  for (const DatabaseFile& f : files) {
    if (Status st = staged.Write(f); !st.ok) return st;
  }
  return staged.Commit();
}

}  // namespace qxdb
