/*
 * Loads the files of a database directory into memory without following links to them.
 * LoadDatabaseFiles starts with QXSYS.COM, takes the drive letter from it and then loads the data
 * files from that drive's directory. A missing file stays an empty optional, while one that exists
 * but cannot be taken is also listed in refused. ReadRegularFile does the opening, checking and
 * reading and can be used on its own.
 */
#include "qxdb/database/database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "qxdb/base/new_file.h"
#include "storage/record_file.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

// Records 0 to 32767 are all a file can hold for the search; one record
// more shows a check that there is more.
constexpr uint64_t RecordsReadOf(uint64_t recordSize) {
  // For 256-byte records this is 32769 * 256 = 8388864 bytes.
  return (uint64_t{qx::kMaxRecordNumber} + 2) * recordSize;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The entry of dir whose name equals name ignoring case; empty when none.
fs::path FindIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link is found here and then
  // refused by ReadRegularFile instead of passing for a missing file. The exact spelling goes
  // before other spellings.
  if (fs::exists(fs::symlink_status(dir / name, ec))) return dir / name;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (Upper(entry.path().filename().string()) == Upper(name)) return entry.path();
  }
  return {};
}

struct Loader {
  DatabaseFiles& files;

  std::optional<std::vector<uint8_t>> Load(const fs::path& dir, const std::string& shownDir,
                                           const std::string& name, uint64_t limit,
                                           uint64_t* size = nullptr) {
    if (dir.empty()) return std::nullopt;
    const fs::path path = FindIgnoringCase(dir, name);
    if (path.empty()) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint64_t onDisk = 0;
    std::string why;
    if (!ReadRegularFile(path.string(), limit, bytes, onDisk, why)) {
      files.refused.push_back({shownDir + path.filename().string(), why});
      return std::nullopt;
    }
    // Set after a successful read, so a refused file leaves the caller's size as it was.
    if (size != nullptr) *size = onDisk;
    return bytes;
  }
};

}  // namespace

bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                     uint64_t& size, std::string& why) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP.
    why = errno == ELOOP ? "is a symbolic link; not read"
                         : "cannot be read (" + SystemReason(errno) + ")";
    return false;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the file checked is the file read even if the name
  // changes hands in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "is not a regular file; not read";
    return false;
  }
  size = static_cast<uint64_t>(st.st_size);
  // size keeps the full length while the buffer stops at limit, so a caller can see that more lies
  // behind.
  bytes.assign(static_cast<size_t>(std::min(size, limit)), 0);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot be read (" + SystemReason(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;  // it shrank while read
    done += static_cast<size_t>(n);
  }
  // Cuts off the zeros of the part that was not read.
  bytes.resize(done);
  ::close(fd);
  return true;
}

DatabaseFiles LoadDatabaseFiles(const std::string& dir) {
  DatabaseFiles files;
  Loader loader{files};
  files.system = loader.Load(dir, "", "QXSYS.COM", qx::sysrec::kRecordSize);
  // The drive byte must lie within what was read. Each early return leaves the later fields empty,
  // which shows how far loading came.
  if (!files.system || files.system->size() <= qx::sysrec::kDataDrive) return files;
  const unsigned char letter = (*files.system)[qx::sysrec::kDataDrive];
  if (!std::isalpha(letter)) return files;
  files.drive = static_cast<char>(std::toupper(letter));
  std::error_code ec;
  const fs::path driveDir = fs::path(dir) / std::string(1, files.drive);
  // This check follows links, so the drive directory may be one.
  if (!fs::is_directory(driveDir, ec)) return files;
  files.driveDirectory = driveDir.string();
  const std::string shown = std::string(1, files.drive) + "/";
  files.documents = loader.Load(driveDir, shown, "DOC.QX0", RecordsReadOf(256));
  files.access = loader.Load(driveDir, shown, "ACCESS.QX0", RecordsReadOf(512));
  files.term = loader.Load(driveDir, shown, "TERM.QX0", RecordsReadOf(256));
  files.index = loader.Load(driveDir, shown, "INV.QX0", RecordsReadOf(512), &files.indexSize);
  files.history = loader.Load(driveDir, shown, "BOOL.QX0", RecordsReadOf(512));
  return files;
}

}  // namespace qxdb
