// A file system that wraps another and makes chosen operations fail: the n-th
// operation of a kind (on one file or on any), once or from then on, and a
// disk that fills after a number of record writes. Tests drive it directly or,
// through the test build of the program, with a plan in text form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace qx {

// kCreate is either way of making a file (in place of one of the name, or
// only where the name is free). kRename and kRemove change a directory by
// name (kDelete is the close and delete of an open file). kExists and kSize are the directory
// look-ups. An existence query is logged but never failed: the program takes its answer as the
// truth. A failed size query answers that the size cannot be computed.
enum class FaultOp {
  kAny,
  kOpen,
  kCreate,
  kRead,
  kWrite,
  kLock,
  kClose,
  kDelete,
  kRename,
  kRemove,
  kSync,
  kExists,
  kSize
};

struct FaultRule {
  FaultOp op = FaultOp::kAny;
  std::string file;        // DOS name, any case; empty: every file
  int nth = 1;             // the n-th operation that matches op and file
  uint16_t status = 0;     // 0: the usual status of that kind of failure
  bool always = false;     // fail every matching operation from the n-th on
  bool shortRead = false;  // a read delivers only part of the record, status 1
  bool kill = false;       // the process is killed before the operation instead
};

struct FaultPlan {
  std::vector<FaultRule> rules;
  int diskFullAfterWrites = -1;  // writes after this many succeed no more
  uint16_t diskFullStatus = kStatusWriteFault;
};

// Parses a plan, one directive a line ("#" starts a comment):
//   fail OP [FILE] [#N] [status S] [always] [short] [kill]   OP: any open create
//                         read write lock close delete rename remove sync size
// "any" counts every operation that can fail: all but the existence queries.
// "short" makes a failing read deliver the first half of the record only;
// "kill" kills the process (the hook given to the file system) before the
// operation, for crash tests.
//   diskfull K [status S]
// FILE "*" stands for every file; a rename matches by its old or its new
// name. False, with a message, on a bad line.
bool ParseFaultPlan(const std::string& text, FaultPlan& plan, std::string& error);

class FaultFileSystem : public FileSystem {
 public:
  // killHook ends the process at a "kill" rule; without one the rule is
  // ignored.
  FaultFileSystem(FileSystem& inner, FaultPlan plan, void (*killHook)() = nullptr);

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
  // Reading ahead happens below the faults: every record read is still seen
  // here, and one may still fail.
  void AllowReadAhead(FileHandle handle, size_t pieceBytes) override {
    inner_.AllowReadAhead(handle, pieceBytes);
  }
  void ForgetReadAhead() override { inner_.ForgetReadAhead(); }
  // A peek is no operation: it is neither logged nor failed, and a read
  // that follows it is failed as planned.
  const uint8_t* PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                           uint64_t& stamp) override {
    return inner_.PeekAhead(handle, offset, size, stamp);
  }
  bool StillAhead(FileHandle handle, uint64_t stamp) override {
    return inner_.StillAhead(handle, stamp);
  }

  // Every operation seen so far, one line each: "N OP NAME" (N counts from 1),
  // the existence queries included; a rename is "N rename OLD NEW".
  const std::vector<std::string>& Log() const { return log_; }

 private:
  // Counts the operation and returns the status it must fail with, or 0.
  uint16_t Injected(FaultOp op, const std::string& name, bool* shortRead = nullptr,
                    const std::string& newName = "");
  std::string NameOf(FileHandle handle) const;

  FileSystem& inner_;
  FaultPlan plan_;
  std::vector<int> seen_;  // matching operations per rule
  std::vector<std::pair<FileHandle, std::string>> names_;
  std::vector<std::string> log_;
  int writes_ = 0;
  void (*killHook_)() = nullptr;
};

}  // namespace qx
