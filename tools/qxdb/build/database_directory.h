// Writes the files of a database so that a failure leaves nothing behind.
//
// The files go into a fresh temporary directory beside dir, which is renamed
// to dir at the end. An existing dir is replaced only when it holds nothing
// but a database's own files (replaced_directory.h); anything else is an error.
// A failure names the file and the system's reason ("DIR: cannot write the
// database (B/DOC.QX0: File too large)").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

struct DatabaseFile {
  std::string name;
  bool inDriveDirectory = true;  // dir/<DRIVE>/name, else dir/name
  const std::vector<uint8_t>* bytes = nullptr;
};

Status WriteDatabaseDirectory(const std::string& dir, char drive,
                              const std::vector<DatabaseFile>& files);

// The same written a file at a time, so that a file can be streamed into
// PathOf(...) while the build runs:
//
//   StagedDirectory staged;
//   if (Status st = staged.Open(dir, drive); !st.ok) ...;
//   std::ofstream doc(staged.PathOf("DOC.QX0", true), std::ios::binary);
//   ... staged.Write({"INV.QX0", true, &bytes}) ...
//   Status st = staged.Commit();  // dir now holds the files
//
// Without Commit the temporary directory goes with the object.
class StagedDirectory {
 public:
  StagedDirectory() = default;
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;
  ~StagedDirectory();

  // Refuses a dir that exists and is not a database directory, and one that
  // holds a file of kept (the build's sources).
  Status Open(const std::string& dir, char drive, const std::vector<std::string>& kept);
  std::string PathOf(const std::string& name, bool inDriveDirectory) const;
  Status Write(const DatabaseFile& file);
  Status Commit();
  // Removes the temporary directory; the error names dir and the file's own
  // failure (a message of new_file.h about the file at path).
  Status FileFailed(const std::string& path, const Status& fileFailure);

 private:
  Status Failed(const std::string& why);
  void Discard();

  std::string dirName_;  // as given, for messages
  std::string dir_;
  std::string tmp_;
  std::string letter_;
};

}  // namespace qxdb
