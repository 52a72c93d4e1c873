/*
 * Writes a database into a temporary directory and puts it in place by renaming, so the final name
 * does not show half-written files. An existing target is checked before anything is created. Each
 * later step runs only if the one before it succeeded, and a failure removes the temporary
 * directory.
 */
#include "qxdb/database_directory.h"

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
  // Buffered bytes may reach the disk only here, so the stream is tested after closing; a full
  // disk could otherwise pass unnoticed.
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
  // A leftover directory of this name stops the replacement, since a rename could otherwise land
  // on it if it were empty.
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
    // An existing directory gives false without an error, so the next number is tried; a real
    // error gives the empty path. Standing beside dir, the directory can normally be renamed
    // without crossing file systems.
    if (fs::create_directory(candidate, ec)) return candidate;
    if (ec || i > 1000) return {};
  }
}

}  // namespace

Status WriteDatabaseDirectory(const std::string& dirName, char drive,
                              const std::vector<DatabaseFile>& files) {
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(dirName), ec).lexically_normal();
  // A trailing slash leaves an empty last component: "out/db/" becomes "out/db" here, so that the
  // temporary name is built from "db" and its parent is "out".
  if (dir.has_filename() == false) dir = dir.parent_path();
  if (fs::exists(dir, ec) && !Replaceable(dir)) {
    return Error(dirName + ": exists and is not a database directory; not replaced");
  }
  const fs::path tmp = TemporaryBeside(dir);
  if (tmp.empty()) return Error(dirName + ": cannot create a directory beside it");
  const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive))));
  bool ok = fs::create_directory(tmp / letter, ec);
  for (const DatabaseFile& f : files) {
    if (!ok) break;
    ok = WriteFile(f.inDriveDirectory ? tmp / letter / f.name : tmp / f.name, *f.bytes);
  }
  if (ok) ok = fs::exists(dir, ec) ? ReplaceDirectory(tmp, dir) : Rename(tmp, dir);
  if (!ok) {
    fs::remove_all(tmp, ec);
    return Error(dirName + ": cannot write the database");
  }
  return Ok();
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace qxdb
