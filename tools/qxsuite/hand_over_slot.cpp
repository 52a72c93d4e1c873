#include "qxsuite/hand_over_slot.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "qxsuite/regular_file.h"

namespace qxsuite {
namespace {

namespace df = qx::docfmt;

constexpr const char* kRegister = "ACCESS.QX0";
// The search program's station: the slot of its hand-overs.
constexpr size_t kStationSlot = 0;

// The entry of the directory whose name equals name ignoring case, as the
// search program finds its files; name itself when there is none.
std::string EntryIgnoringCase(const std::string& directory, const std::string& name) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (const dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      if (found == name) break;  // the exact spelling wins
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

HandOverSlotState ReadHandOverSlot(const std::string& directory, const std::string& workFile) {
  HandOverSlotState state;
  const size_t slash = workFile.find('/');
  if (slash == std::string::npos) return state;
  const std::string drive = directory + "/" + workFile.substr(0, slash);
  std::string bytes;
  int error = 0;
  const std::string path = drive + "/" + EntryIgnoringCase(drive, kRegister);
  if (ReadRegularFileStart(path, df::kAccessRecordSize, bytes, error) != ReadOutcome::kRead ||
      bytes.size() < df::kAccessRecordSize) {
    return state;
  }
  qx::AccessHeader header;
  std::copy(bytes.begin(), bytes.end(), header.bytes.begin());
  state.read = true;
  state.document = qx::GetHandOverSlot(header, kStationSlot).document;
  state.lastTermRecord = qx::GetLastTermRecord(header);
  return state;
}

}  // namespace qxsuite
