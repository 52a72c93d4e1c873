/*
 * Decides whether an existing output directory may be replaced whole. One pass over the directory
 * and its drive directory notes the first entry that does not belong to a database and the
 * identity of every regular file. The check then refuses if a file to be kept is among those or
 * lies inside by its path, if a directory with content lacks a usable QXSYS.COM, or if something
 * foreign was found. It only reads; nothing is removed here.
 */
#include "qxdb/build/replaced_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <utility>

#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;

using FileId = std::pair<dev_t, ino_t>;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsDriveFileName(const std::string& name) {
  static const std::set<std::string> kOwn = {"DOC.QX0", "ACCESS.QX0", "TERM.QX0",
                                             "INV.QX0", "DUMMY1.QX0", "BOOL.QX0"};
  const std::string upper = Upper(name);
  return kOwn.count(upper) != 0 || upper.rfind("WORK0.", 0) == 0 || IsSaveFileName(upper);
}

// The data drive QXSYS.COM names, read without following a link; 0 when
// there is none.
char DriveOf(const fs::path& systemFile) {
  // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting if the
  // name is a FIFO; fstat then lets only a regular file through.
  const int fd = ::open(systemFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  unsigned char letter = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      ::pread(fd, &letter, 1, qx::sysrec::kDataDrive) == 1 && std::isalpha(letter)) {
    letter = static_cast<unsigned char>(std::toupper(letter));
  } else {
    letter = 0;
  }
  ::close(fd);
  return static_cast<char>(letter);
}

struct Contents {
  std::string foreign;     // the first entry that is not the database's own
  std::set<FileId> files;  // every regular file found
};

// Device and inode name the file itself, so a hard link to it elsewhere is recognised under its
// other name.
void AddRegular(const fs::path& path, Contents& c) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    c.files.insert({st.st_dev, st.st_ino});
}

bool IsRegularNotLink(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec) && !e.is_symlink(ec);
}

void ReadDriveDirectory(const fs::path& drive, const std::string& shown, Contents& c) {
  std::error_code ec;
  // The loop goes on after a foreign entry, because files must still take in the rest.
  for (const fs::directory_entry& e : fs::directory_iterator(drive, ec)) {
    const std::string name = e.path().filename().string();
    AddRegular(e.path(), c);
    if (c.foreign.empty() && (!IsRegularNotLink(e) || !IsDriveFileName(name))) {
      c.foreign = shown + "/" + name;
    }
  }
  if (ec && c.foreign.empty()) c.foreign = shown + "/ (unreadable)";
}

Contents ReadContents(const fs::path& dir) {
  Contents c;
  std::error_code ec;
  const char drive = DriveOf(dir / "QXSYS.COM");
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    const std::string upper = Upper(name);
    AddRegular(e.path(), c);
    // Only the directory named by the letter in QXSYS.COM counts; without a letter every directory
    // is foreign.
    const bool isDriveDirectory =
        drive != 0 && upper == std::string(1, drive) && e.is_directory(ec) && !e.is_symlink(ec);
    if (isDriveDirectory) {
      ReadDriveDirectory(e.path(), name, c);
    } else if (c.foreign.empty() &&
               (!IsRegularNotLink(e) || (upper != "QXSYS.COM" && upper != "QX1.BAT"))) {
      c.foreign = name;
    }
  }
  if (ec && c.foreign.empty()) c.foreign = ". (unreadable)";
  return c;
}

// dir must be canonical already. The path need not exist yet: its existing part is resolved and
// the rest kept. Whole components are compared, so /a/db2 is not inside /a/db, while /a/db itself
// is.
bool Inside(const fs::path& path, const fs::path& dir) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  auto d = dir.begin();
  auto p = real.begin();
  for (; d != dir.end() && !d->empty(); ++d, ++p) {
    if (p == real.end() || *p != *d) return false;
  }
  return true;
}

}  // namespace

bool IsSaveFileName(const std::string& name) {
  const std::string upper = Upper(name);
  // The length is tested first, so that substr(8) and the digits at 4 to 7 exist: save0012.qx0
  // passes, SAVE12.QX0 does not.
  if (upper.size() != 12 || upper.rfind("SAVE", 0) != 0 || upper.substr(8) != ".QX0") {
    return false;
  }
  for (size_t i = 4; i < 8; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
  }
  return true;
}

Status CheckReplaceableDirectory(const std::string& dirName, const std::vector<std::string>& kept) {
  std::error_code ec;
  const fs::path given(dirName);
  struct stat st;
  if (::lstat(dirName.c_str(), &st) != 0) {
    // Nothing to replace; a kept file cannot lie inside what does not exist.
    return Ok();
  }
  if (S_ISLNK(st.st_mode)) {
    return Error(dirName + ": is a symbolic link; give the directory itself as --out");
  }
  if (!S_ISDIR(st.st_mode)) {
    return Error(dirName + ": exists and is not a database directory; not replaced");
  }
  const fs::path real = fs::canonical(given, ec);
  if (ec) return Error(dirName + ": cannot be read");
  const Contents contents = ReadContents(real);
  for (const std::string& path : kept) {
    struct stat k;
    // stat follows links, so a kept path that is a link counts as the file it leads to.
    const bool linked = ::stat(path.c_str(), &k) == 0 && contents.files.count({k.st_dev, k.st_ino});
    if (linked || Inside(path, real)) {
      return Error(path + " lies inside " + dirName +
                   ", which the build replaces whole; write the database elsewhere");
    }
  }
  // A directory that is not empty is a database's only with its QXSYS.COM.
  if (!fs::is_empty(real, ec) && DriveOf(real / "QXSYS.COM") == 0) {
    return Error(dirName + ": exists and is not a database directory; not replaced");
  }
  if (!contents.foreign.empty()) {
    return Error(dirName + ": holds " + contents.foreign +
                 ", which is not a file of a database; not replaced");
  }
  return Ok();
}

}  // namespace qxdb
