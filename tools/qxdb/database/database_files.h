// The files of a database directory, read whole for dump and check.
//
// dir/QXSYS.COM names the data drive; the data files lie in dir/<DRIVE>/ and
// are found whatever the case of their names, as the search program finds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qxdb {

struct DatabaseFiles {
  std::optional<std::vector<uint8_t>> system;  // QXSYS.COM
  char drive = 0;                              // 0 when QXSYS.COM gives none
  std::string driveDirectory;                  // empty when it does not exist
  std::optional<std::vector<uint8_t>> documents, access, term, index, history;
};

DatabaseFiles LoadDatabaseFiles(const std::string& dir);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace qxdb
