// The host's file system under a base directory that plays the current drive.
// Names are looked up like DOS: whatever the case of the host's spelling.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace qx {

class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(std::string baseDirectory = ".");
  ~HostFileSystem() override;

  uint16_t Open(const std::string& dosName, OpenMode mode, FileHandle& handle) override;
  uint16_t Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) override;
  uint16_t Write(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size) override;
  uint16_t Lock(FileHandle handle) override;
  uint16_t Close(FileHandle handle) override;
  uint16_t CloseAndDelete(FileHandle handle) override;
  uint16_t Rename(const std::string& from, const std::string& to) override;
  uint16_t Remove(const std::string& dosName) override;
  bool Exists(const std::string& dosName) override;
  bool SizeOf(const std::string& dosName, uint64_t& size) override;
  void AllowReadAhead(FileHandle handle) override;
  void ForgetReadAhead() override;

 private:
  // Bytes read ahead of the records asked for: [start, start + length), the
  // first length bytes of a buffer that is allocated once.
  struct ReadAhead {
    bool allowed = false;
    uint64_t start = 0;
    std::vector<uint8_t> bytes;
    size_t length = 0;
    uint64_t nextExpected = UINT64_MAX;  // where a read in order would begin
  };
  struct OpenFile {
    int fd;
    std::string path;
    ReadAhead ahead;
  };
  // Reads exactly size bytes at offset from the file itself.
  static uint16_t ReadExactly(int fd, uint64_t offset, uint8_t* data, size_t size);
  // Host path of an existing file matching the name in any case; "" if none.
  std::string FindExisting(const std::string& dosName);

  std::string base_;
  std::map<FileHandle, OpenFile> files_;
  FileHandle nextHandle_ = 1;
};

}  // namespace qx
