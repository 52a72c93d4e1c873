// The platform layer under every record file: files named by drive-qualified
// DOS names ("B:DOC.QX0", or "QX1.BAT" on the current drive), positioned reads
// and writes, directory look-ups. Each operation answers with an I/O status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qx {

using FileHandle = int;

// I/O status values. 0 and 255 carry meaning of their own; the others only
// need to be non-zero.
inline constexpr uint16_t kStatusOk = 0;
inline constexpr uint16_t kStatusPastEnd = 1;  // record not wholly inside the file
inline constexpr uint16_t kStatusReadFault = 100;
inline constexpr uint16_t kStatusWriteFault = 101;
inline constexpr uint16_t kStatusNotOpen = 103;
inline constexpr uint16_t kStatusOpenFailed = 255;  // also a failed close

// kExisting opens a file that must exist; kCreate makes a new empty file,
// replacing one of the same name; kCreateNew makes a new empty file only
// where the name is free (status 255 when any entry has it).
enum class OpenMode { kExisting, kCreate, kCreateNew };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Status 0 or 255. Inside a drive directory or the current directory only
  // regular files are opened, created, renamed or removed: a name that is a
  // symbolic link (dangling or not), a directory or a device fails with 255.
  virtual uint16_t Open(const std::string& dosName, OpenMode mode, FileHandle& handle) = 0;
  // Reads exactly size bytes at offset; anything less is a failed read.
  virtual uint16_t Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) = 0;
  // Writes size bytes at offset, extending the file as needed.
  virtual uint16_t Write(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size) = 0;
  // Writes count pieces of size bytes, one behind the other from offset, as
  // count Writes of them in order would: the status of the first piece that
  // fails (those before it written, none behind it), written the number of
  // pieces written before it (all of them on status 0). This one writes
  // them piece by piece through Write; a file system may write them in one
  // go, as long as a failure still lands on the same piece.
  virtual uint16_t WriteRun(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size,
                            size_t count, size_t& written) {
    for (written = 0; written < count; ++written) {
      const uint16_t status = Write(handle, offset + written * size, data + written * size, size);
      if (status != kStatusOk) return status;
    }
    return kStatusOk;
  }
  // An exclusive advisory lock on an open file, held until it is closed:
  // status 0, or 255 while another holder has it or when the file's name no
  // longer names the file that was locked (it was removed or replaced).
  virtual uint16_t Lock(FileHandle handle) = 0;
  // Puts what was written to an open file on the disk before it answers, so
  // that a file renamed into place afterwards is whole after a crash. Status
  // 0, or 101 when the disk did not take it. A file system without a disk
  // has nothing to do.
  virtual uint16_t Sync(FileHandle handle) { return kStatusOk; }
  virtual uint16_t Close(FileHandle handle) = 0;
  // Removes the file from its directory, then closes it: a lock on it is
  // held until its name is gone. 255 when the name no longer names it.
  virtual uint16_t CloseAndDelete(FileHandle handle) = 0;
  // Gives the closed file `from` the name `to`, spelled as the program
  // spells it, replacing a file of that name in one step. Both names lie on
  // the same drive. Status 0 or 255.
  virtual uint16_t Rename(const std::string& from, const std::string& to) = 0;
  // Removes a closed file by its name. Status 0 or 255 (also when it is missing).
  virtual uint16_t Remove(const std::string& dosName) = 0;
  // Whether the directory holds an entry of the name, of whatever kind.
  virtual bool Exists(const std::string& dosName) = 0;
  // Size in bytes of a named regular file; false when there is none.
  virtual bool SizeOf(const std::string& dosName, uint64_t& size) = 0;

  // Read-ahead: a file that nobody else changes while one command runs may
  // be read ahead of the records asked for, when they are asked for in
  // order; every read still answers exactly as a read of that record alone
  // would (the same bytes, and a failure at the same record). What was read
  // ahead is forgotten when the next command begins and when the file is
  // written. A file system is free to read nothing ahead.
  // pieceBytes: how much one read fetches ahead.
  virtual void AllowReadAhead(FileHandle handle, size_t pieceBytes) {}
  virtual void ForgetReadAhead() {}
  // The size bytes at offset as a read of them would give them now, when
  // the file system has them at hand without reading (read ahead, or held
  // in memory); nullptr otherwise. No operation on the file: it neither
  // reads nor fails. The pointer is valid until the next call on the file
  // system; stamp names the bytes at hand. StillAhead(handle, stamp) then
  // tells whether they are still the ones a read gives: while it is true, a
  // read of those bytes that succeeds gives what the peek gave.
  virtual const uint8_t* PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                                   uint64_t& stamp) {
    return nullptr;
  }
  virtual bool StillAhead(FileHandle handle, uint64_t stamp) { return false; }
};

}  // namespace qx
