// The host's file system under a base directory that plays the current drive.
// Names are looked up like DOS: whatever the case of the host's spelling.
// Only regular files are used: an entry that is a symbolic link or anything
// else fails, so that no planted link leads a read or a write out of the
// database; the drive directories themselves may be links. Files are
// created exclusively, and one that replaces a file of its name is made
// under a name of its own and renamed over it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_name.h"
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
  uint16_t Sync(FileHandle handle) override;
  uint16_t Close(FileHandle handle) override;
  uint16_t CloseAndDelete(FileHandle handle) override;
  uint16_t Rename(const std::string& from, const std::string& to) override;
  uint16_t Remove(const std::string& dosName) override;
  bool Exists(const std::string& dosName) override;
  bool SizeOf(const std::string& dosName, uint64_t& size) override;
  uint16_t WriteRun(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size,
                    size_t count, size_t& written) override;
  void AllowReadAhead(FileHandle handle, size_t pieceBytes) override;
  void ForgetReadAhead() override;
  const uint8_t* PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                           uint64_t& stamp) override;
  bool StillAhead(FileHandle handle, uint64_t stamp) override;

 private:
  // Bytes read ahead of the records asked for: [start, start + length), the
  // first length bytes of a buffer that is allocated once.
  struct ReadAhead {
    bool allowed = false;
    size_t pieceBytes = 0;  // how much a read in order fetches
    uint64_t start = 0;
    std::vector<uint8_t> bytes;
    size_t length = 0;
    uint64_t nextExpected = UINT64_MAX;  // where a read in order would begin
    uint64_t stamp = 0;                  // changes whenever the bytes held change or are dropped
  };
  struct OpenFile {
    int fd;
    std::string path;
    dev_t device;  // which file the path named when it was opened
    ino_t inode;
    ReadAhead ahead;
  };
  // The directory entry of a name, matched in any case (the exact spelling
  // first), as the entry itself says (a link is not followed).
  struct Entry {
    bool found = false;
    bool regular = false;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t size = 0;
  };
  // Reads exactly size bytes at offset from the file itself.
  static uint16_t ReadExactly(int fd, uint64_t offset, uint8_t* data, size_t size);
  // Writes from offset on until all is written or a write fails: how much
  // was written.
  static size_t WriteAll(int fd, uint64_t offset, const uint8_t* data, size_t size);
  // Forgets the bytes read ahead; their stamp no longer stands.
  void DropAhead(ReadAhead& ahead);
  Entry Look(const DosName& name) const;
  std::string Spelled(const DosName& name) const;
  // A new empty file put in place of the regular file at `path`: made under
  // a name of its own in the same directory, then renamed over it. -1 on
  // failure.
  int CreateReplacing(const std::string& path);
  // Whether `path` still names the open file.
  static bool StillNamed(const OpenFile& file);
  // Takes the open file fd, which st describes.
  FileHandle Adopt(int fd, const std::string& path, const struct stat& st);

  // The open file of a handle, nullptr when none is open under it. The file
  // found last is kept: a walk over the index reads the same file thousands
  // of times in a row.
  OpenFile* Find(FileHandle handle);
  void Forget(std::map<FileHandle, OpenFile>::iterator it);

  std::string base_;
  std::map<FileHandle, OpenFile> files_;
  FileHandle lastHandle_ = 0;
  OpenFile* lastFile_ = nullptr;
  uint64_t lastStamp_ = 0;  // the stamp last given to bytes read ahead
  FileHandle nextHandle_ = 1;
  unsigned replacements_ = 0;  // makes the name of each replacement its own
};

}  // namespace qx
