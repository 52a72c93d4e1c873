// A file system held in memory, for fuzzing and for tests that run many
// dialogues: the same rules as the host's (drive letters name directories,
// names found whatever their case, a record not wholly inside its file reads
// with status 1, a name that is a directory is an entry but no file) without
// touching the disk.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace qx {

class MemoryFileSystem : public FileSystem {
 public:
  // Files by relative path ("QXSYS.COM", "B/DOC.QX0"); the directory of each
  // is created with it.
  void Put(const std::string& path, std::string bytes);
  void MakeDirectory(const std::string& directory) { directories_.insert(directory); }
  // The files as they are now, by the path they were created or put under.
  const std::map<std::string, std::string>& Files() const { return files_; }

  uint16_t Open(const std::string& dosName, OpenMode mode, FileHandle& handle) override;
  uint16_t Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) override;
  const uint8_t* PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                           uint64_t& stamp) override;
  bool StillAhead(FileHandle handle, uint64_t stamp) override;
  uint16_t Write(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size) override;
  uint16_t Lock(FileHandle handle) override;
  uint16_t Close(FileHandle handle) override;
  uint16_t CloseAndDelete(FileHandle handle) override;
  uint16_t Rename(const std::string& from, const std::string& to) override;
  uint16_t Remove(const std::string& dosName) override;
  bool Exists(const std::string& dosName) override;
  bool SizeOf(const std::string& dosName, uint64_t& size) override;

 private:
  // The path of an existing file matching the name in any case; "" if none.
  std::string Find(const std::string& dosName) const;
  // Whether the name, in any case, is a directory made inside its drive's.
  bool IsDirectory(const std::string& dosName) const;

  std::set<std::string> directories_{""};
  std::map<std::string, std::string> files_;
  std::map<FileHandle, std::string> open_;
  // Counts every change of any file, which is what a peek's stamp names.
  uint64_t changes_ = 0;
  FileHandle nextHandle_ = 1;
};

}  // namespace qx
