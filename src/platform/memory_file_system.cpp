/*
 * Keeps each file as one string in a map keyed by relative path, with the directories in a
 * separate set. Calls by name go through ParseDosName and Find to a stored path. Calls by handle
 * go through open_, which holds a path and not the bytes, so several handles can share one
 * content. Calls that can alter files raise changes_ on entry, even if they then fail, and that
 * makes earlier peeks expire.
 */
#include "platform/memory_file_system.h"

#include <strings.h>

#include <cstring>

#include "platform/dos_name.h"

namespace qx {
namespace {

std::string Join(const std::string& directory, const std::string& file) {
  return directory.empty() ? file : directory + "/" + file;
}

// Files past this size are refused like a full disk: a fuzzed offset must not
// make the process allocate without end.
constexpr uint64_t kLargestFile = uint64_t{64} << 20;

}  // namespace

void MemoryFileSystem::Put(const std::string& path, std::string bytes) {
  ++changes_;
  const size_t slash = path.rfind('/');
  // Only the immediate parent is entered: "B/DOC.QX0" adds "B". A path without a slash needs
  // nothing, as the root "" is in the set from the start.
  if (slash != std::string::npos) directories_.insert(path.substr(0, slash));
  files_[path] = std::move(bytes);
}

std::string MemoryFileSystem::Find(const std::string& dosName) const {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return "";
  const std::string exact = Join(parsed.directory, parsed.file);
  if (files_.count(exact)) return exact;
  // Case is ignored in the file part only; the directory must match exactly. Of several spellings
  // the first in map order wins.
  for (const auto& [path, bytes] : files_) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (directory == parsed.directory && ::strcasecmp(file.c_str(), parsed.file.c_str()) == 0) {
      return path;
    }
  }
  return "";
}

bool MemoryFileSystem::IsDirectory(const std::string& dosName) const {
  DosName parsed;
  if (!ParseDosName(dosName, parsed)) return false;
  for (const std::string& directory : directories_) {
    const size_t slash = directory.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : directory.substr(0, slash);
    const std::string name = slash == std::string::npos ? directory : directory.substr(slash + 1);
    // The root's own entry "" has an empty name and is skipped, so it does not count as a
    // directory inside itself.
    if (!name.empty() && parent == parsed.directory &&
        ::strcasecmp(name.c_str(), parsed.file.c_str()) == 0) {
      return true;
    }
  }
  return false;
}

uint16_t MemoryFileSystem::Open(const std::string& dosName, OpenMode mode, FileHandle& handle) {
  ++changes_;
  DosName parsed;
  if (!ParseDosName(dosName, parsed) || !directories_.count(parsed.directory) ||
      IsDirectory(dosName)) {
    return kStatusOpenFailed;
  }
  std::string path = Find(dosName);
  if (mode == OpenMode::kExisting) {
    if (path.empty()) return kStatusOpenFailed;
  } else {
    if (!path.empty() && mode == OpenMode::kCreateNew) return kStatusOpenFailed;
    // The stored spelling may differ from the new one in case, so the old entry is erased;
    // otherwise both would remain.
    if (!path.empty()) files_.erase(path);
    path = Join(parsed.directory, parsed.file);
    files_[path].clear();
  }
  handle = nextHandle_++;
  open_[handle] = path;
  return kStatusOk;
}

uint16_t MemoryFileSystem::Read(FileHandle handle, uint64_t offset, uint8_t* data, size_t size) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return kStatusNotOpen;
  const std::string& bytes = files_[it->second];
  // The offset is tested first so that the subtraction cannot wrap. With 10 bytes, offset 8 and
  // size 4, the 2 remaining bytes are copied and the rest of data stays as it was.
  if (offset > bytes.size() || bytes.size() - offset < size) {
    if (offset < bytes.size()) std::memcpy(data, bytes.data() + offset, bytes.size() - offset);
    return kStatusPastEnd;
  }
  std::memcpy(data, bytes.data() + offset, size);
  return kStatusOk;
}

const uint8_t* MemoryFileSystem::PeekAhead(FileHandle handle, uint64_t offset, size_t size,
                                           uint64_t& stamp) {
  // Every byte is at hand.
  const auto it = open_.find(handle);
  if (it == open_.end()) return nullptr;
  const std::string& bytes = files_[it->second];
  if (offset > bytes.size() || bytes.size() - offset < size) return nullptr;
  // The pointer leads into the stored string, which a later write may move, so it holds only while
  // StillAhead accepts this stamp.
  stamp = changes_;
  return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

bool MemoryFileSystem::StillAhead(FileHandle handle, uint64_t stamp) {
  return open_.count(handle) != 0 && stamp == changes_;
}

uint16_t MemoryFileSystem::Write(FileHandle handle, uint64_t offset, const uint8_t* data,
                                 size_t size) {
  ++changes_;
  const auto it = open_.find(handle);
  if (it == open_.end()) return kStatusNotOpen;
  if (offset + size > kLargestFile) return kStatusWriteFault;
  std::string& bytes = files_[it->second];
  // A gap is filled with zeros: 4 bytes written at offset 20 of a 10-byte file make it 24 long,
  // bytes 10 to 19 being zero.
  if (bytes.size() < offset + size) bytes.resize(offset + size, '\0');
  std::memcpy(bytes.data() + offset, data, size);
  return kStatusOk;
}

uint16_t MemoryFileSystem::Lock(FileHandle handle) {
  return open_.count(handle) ? kStatusOk : kStatusNotOpen;
}

uint16_t MemoryFileSystem::Close(FileHandle handle) {
  return open_.erase(handle) != 0 ? kStatusOk : kStatusOpenFailed;
}

uint16_t MemoryFileSystem::CloseAndDelete(FileHandle handle) {
  ++changes_;
  const auto it = open_.find(handle);
  if (it == open_.end()) return kStatusOpenFailed;
  // The file goes first, since erasing the handle destroys the path that it->second refers to.
  files_.erase(it->second);
  open_.erase(it);
  return kStatusOk;
}

uint16_t MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  ++changes_;
  DosName target;
  if (!ParseDosName(to, target) || !directories_.count(target.directory)) {
    return kStatusOpenFailed;
  }
  const std::string source = Find(from);
  if (source.empty() || IsDirectory(to)) return kStatusOpenFailed;
  std::string bytes = std::move(files_[source]);
  // The source is erased before the new entry is made, so that renaming a file to its own name
  // does not end by deleting it.
  files_.erase(source);
  const std::string replaced = Find(to);
  if (!replaced.empty()) files_.erase(replaced);
  const std::string path = Join(target.directory, target.file);
  files_[path] = std::move(bytes);
  return kStatusOk;
}

uint16_t MemoryFileSystem::Remove(const std::string& dosName) {
  ++changes_;
  const std::string path = Find(dosName);
  if (path.empty()) return kStatusOpenFailed;
  files_.erase(path);
  return kStatusOk;
}

bool MemoryFileSystem::Exists(const std::string& dosName) {
  return !Find(dosName).empty() || IsDirectory(dosName);
}

bool MemoryFileSystem::SizeOf(const std::string& dosName, uint64_t& size) {
  const std::string path = Find(dosName);
  if (path.empty()) return false;
  size = files_[path].size();
  return true;
}

}  // namespace qx
