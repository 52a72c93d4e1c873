// Checks of hand-over slot 0 of ACCESS.QX0 against what brings its text back.
//
// The slot names the document a run handed over. The next run stores the
// returned work file and frees the slot only when it finds BOOL.QX0 kept in
// the state of a hand-over (5 or 6) and the work file there; a slot without
// both stays taken for ever, and every later ver refuses its document.
#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "documents/access_register.h"
#include "history/history_format.h"
#include "qxdb/check/database_check.h"
#include "storage/byte_order.h"
#include "storage/command_codes.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace hf = qx::histfmt;
namespace sr = qx::sysrec;

constexpr size_t kStationSlot = 0;
constexpr size_t kWorkFileNameMax = 14;  // with the drive and its colon

// WORK0.EXT as QXSYS.COM makes it, cut as the program cuts it.
std::string WorkFileName(const std::vector<uint8_t>& system) {
  const size_t length = std::min<size_t>(system[sr::kWorkFileExtension], sr::kWorkFileExtensionMax);
  std::string name = "WORK0." + std::string(system.begin() + sr::kWorkFileExtension + 1,
                                            system.begin() + sr::kWorkFileExtension + 1 +
                                                static_cast<long>(length));
  if (name.size() > kWorkFileNameMax - 2) name.resize(kWorkFileNameMax - 2);
  return name;
}

bool HasFile(const std::string& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (::strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0 &&
        entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CheckHandOverSlot(const DatabaseFiles& files, CheckReport& report) {
  const std::vector<uint8_t>& access = *files.access;
  if (access.size() < qx::docfmt::kAccessRecordSize) return;  // reported with the register
  qx::AccessHeader h;
  std::copy_n(access.begin(), h.bytes.size(), h.bytes.begin());
  const uint16_t document = qx::GetHandOverSlot(h, kStationSlot).document;
  if (document == 0) return;
  const std::string where = "ACCESS.QX0 record 0";
  const std::string slot = "hand-over slot 0 holds document " + std::to_string(document);
  const std::string consequence =
      ": its text never comes back and every ver refuses it; qxdb free-hand-over frees the slot";
  const bool kept = files.history && files.history->size() >= hf::kRecordSize &&
                    qx::IsHandOver((*files.history)[hf::kState]);
  if (!kept) {
    report.Add(where, slot +
                          ", but no BOOL.QX0 kept by a hand-over (state 5 or 6) accounts for it" +
                          consequence);
    return;
  }
  if (files.system && files.system->size() >= sr::kRecordSize) {
    const std::string work = WorkFileName(*files.system);
    if (!HasFile(files.driveDirectory, work)) {
      report.Add(where, slot + " and BOOL.QX0 keeps its hand-over, but the work file " +
                            std::string(1, files.drive) + "/" + work + " is missing" + consequence);
    }
  }
}

}  // namespace qxdb
