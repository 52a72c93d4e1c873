// The runner's own access to files: QX1.BAT and the work file in the
// database directory, and the editor's copy in a scratch directory. A file is
// read only when it is a regular file reached without a symbolic link as its
// last component; a new file is created exclusively, so that nothing planted
// under its name (a link, a directory, an old file) is ever written through
// or replaced; whatever a file is put in place of gets there by a rename.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace qxsuite {

enum class FileKind { kMissing, kRegular, kDirectory, kLink, kOther };

// What lies under the name, without following a link.
FileKind KindOfFile(const std::string& path);

// "a directory", "a symbolic link", ... for a message.
const char* DescribeKind(FileKind kind);

enum class ReadOutcome { kRead, kMissing, kNotRegular, kTooLarge, kFailed };

// Reads the whole file into bytes when it is a regular file of at most limit
// bytes. A FIFO or device is not waited on: it is refused at once. On
// kFailed, error holds the errno.
ReadOutcome ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, int& error);

// The first size bytes of a regular file (all of a shorter one), under the
// same rules.
ReadOutcome ReadRegularFileStart(const std::string& path, size_t size, std::string& bytes,
                                 int& error);

// Creates path anew (never through a link, never over an existing entry),
// writes the bytes and flushes them to the disk. False with the errno in
// error, EEXIST when something already lies under the name; a file it
// created is removed again.
bool CreateNewFile(const std::string& path, const std::string& bytes, mode_t mode, int& error);

// Removes a scratch directory the runner made and whatever an editor left
// in it, without following a link out of it.
void RemoveScratchDirectory(const std::string& path);

}  // namespace qxsuite
