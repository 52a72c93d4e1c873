// Writes the files of a database so that a failure leaves nothing behind.
//
// The files go into a fresh temporary directory beside dir, which is renamed
// to dir at the end. An existing dir is replaced only when it is empty or holds
// a QXSYS.COM (a database written before); anything else is an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/status.h"

namespace qxdb {

struct DatabaseFile {
  std::string name;
  bool inDriveDirectory = true;  // dir/<DRIVE>/name, else dir/name
  const std::vector<uint8_t>* bytes = nullptr;
};

Status WriteDatabaseDirectory(const std::string& dir, char drive,
                              const std::vector<DatabaseFile>& files);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace qxdb
