#include "qxdb/database/database_files.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The entry of dir whose name equals name ignoring case; empty when none.
fs::path FindIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return dir / name;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (Upper(entry.path().filename().string()) == Upper(name)) return entry.path();
  }
  return {};
}

std::optional<std::vector<uint8_t>> Load(const fs::path& dir, const std::string& name) {
  if (dir.empty()) return std::nullopt;
  const fs::path path = FindIgnoringCase(dir, name);
  std::vector<uint8_t> bytes;
  if (path.empty() || !ReadWholeFile(path.string(), bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

DatabaseFiles LoadDatabaseFiles(const std::string& dir) {
  DatabaseFiles files;
  files.system = Load(dir, "QXSYS.COM");
  if (!files.system || files.system->size() <= qx::sysrec::kDataDrive) return files;
  const unsigned char letter = (*files.system)[qx::sysrec::kDataDrive];
  if (!std::isalpha(letter)) return files;
  files.drive = static_cast<char>(std::toupper(letter));
  std::error_code ec;
  const fs::path driveDir = fs::path(dir) / std::string(1, files.drive);
  if (!fs::is_directory(driveDir, ec)) return files;
  files.driveDirectory = driveDir.string();
  files.documents = Load(driveDir, "DOC.QX0");
  files.access = Load(driveDir, "ACCESS.QX0");
  files.term = Load(driveDir, "TERM.QX0");
  files.index = Load(driveDir, "INV.QX0");
  files.history = Load(driveDir, "BOOL.QX0");
  return files;
}

}  // namespace qxdb
