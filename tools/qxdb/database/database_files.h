// The files of a database directory, read whole for dump and check.
//
// dir/QXSYS.COM names the data drive; the data files lie in dir/<DRIVE>/ and
// are found whatever the case of their names, as the search program finds them.
// The drive directory may be a symbolic link; a file in it, or QXSYS.COM, is
// read only when it is a regular file and no link, and never further than its
// size: a file that is not is refused with the reason. What lies behind the
// most the search can number (record 32767) is not read, but the file's size
// says that it is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qxdb {

struct RefusedFile {
  std::string name;  // "QXSYS.COM", "B/DOC.QX0"
  std::string why;   // "is a symbolic link; not read"
};

struct DatabaseFiles {
  std::optional<std::vector<uint8_t>> system;  // QXSYS.COM
  char drive = 0;                              // 0 when QXSYS.COM gives none
  std::string driveDirectory;                  // empty when it does not exist
  std::optional<std::vector<uint8_t>> documents, access, term, index, history;
  uint64_t indexSize = 0;  // INV.QX0's size on disk, also past what is read
  std::vector<RefusedFile> refused;
};

DatabaseFiles LoadDatabaseFiles(const std::string& dir);

// The file at path, no link, regular, read up to its size but at most limit
// bytes; false with the reason when it is refused or cannot be read.
bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                     uint64_t& size, std::string& why);

}  // namespace qxdb
