/*
 * Lists what a rebuild would destroy, as phrases for a message. HeldWork finds the data drive in
 * QXSYS.COM, reads the drive directory once, and adds phrases in a fixed order: save files,
 * register, replacement texts, search history. A file that is absent or cannot be read adds no
 * phrase, so an empty list does not prove the files sound. The two message functions only format
 * that list.
 */
#include "qxdb/build/held_work.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "qxdb/build/build_command.h"
#include "qxdb/build/replaced_directory.h"
#include "qxdb/database/database_files.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
namespace df = qx::docfmt;

std::string Upper(std::string s) {
  // toupper is undefined for a negative char value, hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct DriveEntries {
  std::vector<std::string> saveFiles;  // as named in the directory, sorted
  std::string access, term, history;   // names of those files; empty when absent
};

// Matches the three fixed names without regard to case but keeps the spelling found, because a
// host file system may tell access.qx0 from ACCESS.QX0 when the file is opened. A directory that
// cannot be opened gives an empty result.
DriveEntries ReadDriveEntries(const fs::path& drive) {
  DriveEntries d;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(drive, ec)) {
    const std::string name = e.path().filename().string();
    const std::string upper = Upper(name);
    if (IsSaveFileName(name)) d.saveFiles.push_back(name);
    if (upper == "ACCESS.QX0") d.access = name;
    if (upper == "TERM.QX0") d.term = name;
    if (upper == "BOOL.QX0") d.history = name;
  }
  // Directory order is unspecified; sorting keeps the message the same from run to run.
  std::sort(d.saveFiles.begin(), d.saveFiles.end());
  return d;
}

std::string Counted(size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Adds one phrase for a nonzero entry count, one for each occupied hand-over slot and one for
// replacement texts. Document 0 marks a free slot. A register shorter than one record is passed
// over.
void AddRegisterWork(const fs::path& path, std::vector<std::string>& work) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string why;
  if (!ReadRegularFile(path.string(), df::kAccessRecordSize, bytes, size, why) ||
      bytes.size() < df::kAccessRecordSize) {
    return;
  }
  qx::AccessHeader h;
  std::copy_n(bytes.begin(), h.bytes.size(), h.bytes.begin());
  if (const uint16_t n = qx::GetEntryCount(h); n > 0) {
    work.push_back(Counted(n, "change-register entry", "change-register entries") +
                   " (deletions, edited or added documents)");
  }
  for (size_t slot = 0; slot < df::kHandOverSlotCount; ++slot) {
    if (const uint16_t d = qx::GetHandOverSlot(h, slot).document; d != 0) {
      work.push_back("document " + std::to_string(d) +
                     " handed over to the editor (hand-over slot " + std::to_string(slot) + ")");
    }
  }
  if (qx::GetLastTermRecord(h) > 0) {
    // HeldWork looks for the opening words of this phrase to avoid a second one, so the texts must
    // change together.
    work.push_back("replacement texts in TERM.QX0 (edited documents)");
  }
}

}  // namespace

std::vector<std::string> HeldWork(const std::string& dir) {
  std::vector<std::string> work;
  std::vector<uint8_t> system;
  uint64_t size = 0;
  std::string why;
  // The size test stands before the index into system. A record that ends before the drive byte,
  // or has no letter there, yields an empty list.
  if (!ReadRegularFile(dir + "/QXSYS.COM", qx::sysrec::kRecordSize, system, size, why) ||
      system.size() <= qx::sysrec::kDataDrive || !std::isalpha(system[qx::sysrec::kDataDrive])) {
    return work;
  }
  const std::string letter(1, static_cast<char>(std::toupper(system[qx::sysrec::kDataDrive])));
  std::error_code ec;
  const fs::path drive = fs::path(dir) / letter;
  // symlink_status does not follow links, so a drive directory that is itself a link yields no
  // work.
  if (!fs::is_directory(fs::symlink_status(drive, ec))) return work;
  const DriveEntries d = ReadDriveEntries(drive);
  if (!d.saveFiles.empty()) {
    std::string names;
    for (const std::string& f : d.saveFiles)
      names += (names.empty() ? "" : ", ") + letter + "/" + f;
    work.push_back(Counted(d.saveFiles.size(), "save file", "save files") + " (" + names + ")");
  }
  if (!d.access.empty()) AddRegisterWork(drive / d.access, work);
  if (!d.term.empty()) {
    // Replacement texts lie behind TERM.QX0's first record, even where the
    // register no longer counts them.
    std::vector<uint8_t> first;
    uint64_t termSize = 0;
    // Only the file size matters here. A file of exactly one record holds no texts, so the test is
    // for more than one record.
    if (ReadRegularFile((drive / d.term).string(), 0, first, termSize, why) &&
        termSize > df::kTextRecordSize &&
        std::none_of(work.begin(), work.end(),
                     [](const std::string& w) { return w.rfind("replacement texts", 0) == 0; })) {
      work.push_back("replacement texts in TERM.QX0 (edited documents)");
    }
  }
  // An empty one holds no history: a writer killed while it held the lock
  // left it.
  uint64_t historySize = 0;
  std::vector<uint8_t> none;
  if (!d.history.empty() &&
      ReadRegularFile((drive / d.history).string(), 0, none, historySize, why) && historySize > 0) {
    work.push_back("the search history " + letter + "/" + d.history + " kept for the next run");
  }
  return work;
}

std::string HeldWorkMessage(const std::string& dir, const std::vector<std::string>& work) {
  std::string list;
  for (size_t i = 0; i < work.size(); ++i) {
    // Two phrases give "A and B", three give "A, B and C", and a single one stands alone.
    list += (i == 0 ? "" : i + 1 == work.size() ? " and " : ", ") + work[i];
  }
  return dir + ": the database holds work a rebuild would lose: " + list + "; nothing changed";
}

std::string HeldWorkRefusal(const std::string& dir, const std::vector<std::string>& work) {
  return HeldWorkMessage(dir, work) + ". Add new references with qxdb add " + ShellWord(dir) +
         " SOURCE..., or build with --replace to discard that work";
}

}  // namespace qxdb
