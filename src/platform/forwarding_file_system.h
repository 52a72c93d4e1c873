// A file system that hands every operation to another one: the base of
// wrappers that watch or change a few operations and pass on the rest.
#pragma once

#include "platform/file_system.h"

namespace qx {

// Passes calls straight to the wrapped file system and returns its handles, statuses and stamps
// unchanged, keeping no state but the reference. WriteRun alone is inherited, so runs arrive here
// piece by piece.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  uint16_t Open(const std::string& dosName, OpenMode mode, FileHandle& handle) override {
    return inner_.Open(dosName, mode, handle);
  }
  uint16_t Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) override {
    return inner_.Read(handle, offset, data, size);
  }
  // The inherited WriteRun calls this for each piece, so an override sees them all: 3 pieces of
  // 128 bytes from offset 256 come as writes at 256, 384 and 512.
  uint16_t Write(FileHandle handle, uint64_t offset, const uint8_t* data, size_t size) override {
    return inner_.Write(handle, offset, data, size);
  }
  uint16_t Lock(FileHandle handle) override { return inner_.Lock(handle); }
  uint16_t Close(FileHandle handle) override { return inner_.Close(handle); }
  uint16_t CloseAndDelete(FileHandle handle) override { return inner_.CloseAndDelete(handle); }
  uint16_t Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  uint16_t Remove(const std::string& dosName) override { return inner_.Remove(dosName); }
  // Without this override the base default would answer 0 with nothing synced.
  uint16_t Sync(FileHandle handle) override { return inner_.Sync(handle); }
  bool Exists(const std::string& dosName) override { return inner_.Exists(dosName); }
  bool SizeOf(const std::string& dosName, uint64_t& size) override {
    return inner_.SizeOf(dosName, size);
  }
  void AllowReadAhead(FileHandle handle, size_t pieceBytes) override {
    inner_.AllowReadAhead(handle, pieceBytes);
  }
  void ForgetReadAhead() override { inner_.ForgetReadAhead(); }
  // Peeked bytes bypass Read, so a wrapper that changes what Read gives must override this too.
  const uint8_t* PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                           uint64_t& stamp) override {
    return inner_.PeekAhead(handle, offset, size, stamp);
  }
  bool StillAhead(FileHandle handle, uint64_t stamp) override {
    return inner_.StillAhead(handle, stamp);
  }

 protected:
  // Not owned: it must outlive the wrapper.
  FileSystem& inner_;
};

}  // namespace qx
