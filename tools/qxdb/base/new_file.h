// A file the tool writes: created exclusively (never through a symbolic link,
// never over a file that is there) and written through a buffer that keeps
// the first failure of the system (a full disk, a file-size limit). Unless
// Keep is called after a Close that succeeded, the file goes with the object,
// so that no failure, however it ends the command, leaves a partial file.
//
//   NewFile f;
//   if (Status st = f.Create(path); !st.ok) ...;    // or CreateBeside(final)
//   f.out() << ...;
//   if (Status st = f.Close(); !st.ok) ...;         // names the file and why
//   f.Keep();                                       // or f.RenameTo(final)
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "qxdb/base/status.h"

namespace qxdb {

class NewFile {
 public:
  NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  // Creates path; an existing name, a link included, is refused.
  Status Create(const std::string& path);
  // Creates a file of a fresh name in the directory of finalPath, to be
  // renamed to finalPath when it is complete.
  Status CreateBeside(const std::string& finalPath);

  std::ostream& out() { return stream_; }
  const std::string& path() const { return path_; }

  // Writes what is buffered and closes; an error names the file and the
  // system's reason.
  Status Close();
  // The file stays where it is.
  void Keep() { keep_ = true; }
  // Gives the closed file its final name, replacing a file of that name in
  // one step; afterwards the file stays.
  Status RenameTo(const std::string& finalPath);

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    void Attach(int fd) { fd_ = fd; }
    bool Flush();
    int error() const { return error_; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override { return Flush() ? 0 : -1; }

   private:
    std::vector<char> bytes_;
    int fd_ = -1;
    int error_ = 0;
  };

  Status Failed(const std::string& what, int error);
  void Discard();

  std::string path_;
  int fd_ = -1;
  bool keep_ = false;
  Buffer buffer_;
  std::ostream stream_;
};

// "name: reason" for an errno value, as the tool's messages give it.
std::string SystemReason(int error);

}  // namespace qxdb
