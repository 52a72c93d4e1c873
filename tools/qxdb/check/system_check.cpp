// Checks of QXSYS.COM: its size, the data drive and the fields the search
// program reads as strings or terminal texts.
#include <cctype>

#include "qxdb/build/hand_over_names.h"
#include "qxdb/check/database_check.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace sr = qx::sysrec;

// Stops at the first end byte, so one in the last of the 16 places still passes and whatever
// follows it is ignored. There is no bounds check here: CheckSystemRecord must have tested the
// record's size first.
void CheckTerminalText(const std::vector<uint8_t>& rec, size_t offset, const char* name,
                       CheckReport& report) {
  for (size_t i = 0; i < sr::kTerminalTextSize; ++i) {
    if (rec[offset + i] == sr::kTerminalTextEnd) return;
  }
  report.Add("QXSYS.COM", std::string(name) + " has no end byte 0xFF in its 16 bytes");
}

// The field is a length byte followed by its characters. Only the length is compared, and a length
// equal to max passes: a max of 8 accepts 8 and reports 9.
void CheckString(const std::vector<uint8_t>& rec, size_t offset, size_t max, const char* name,
                 CheckReport& report) {
  if (rec[offset] > max) {
    report.Add("QXSYS.COM", std::string(name) + " length " + std::to_string(rec[offset]) +
                                " exceeds " + std::to_string(max));
  }
}

// A name of the next-program line must stay one plain word (hand_over_names.h).
void CheckHandOverName(const std::vector<uint8_t>& rec, size_t offset, size_t max,
                       CheckReport& report, Status (*check)(const std::string&, const std::string&),
                       const char* name) {
  // With a length above max the copy below would take in bytes beyond the field, and near the end
  // of the record beyond the vector.
  if (rec[offset] > max) return;  // reported as too long
  // The length byte itself is left out: a length of 3 copies offset + 1 to offset + 3, and a
  // length of 0 hands an empty string to check.
  const std::string value(rec.begin() + static_cast<long>(offset) + 1,
                          rec.begin() + static_cast<long>(offset) + 1 + rec[offset]);
  if (Status st = check(value, name); !st.ok) {
    report.Add("QXSYS.COM", st.message + "; every hand-over fails");
  }
}

}  // namespace

// A missing or short record ends the checks, as the later steps index its bytes directly. Past
// that point a violation does not stop the rest, so one run can report several.
void CheckSystemRecord(const DatabaseFiles& files, CheckReport& report) {
  if (!files.system) {
    report.Add("QXSYS.COM", "missing or unreadable");
    return;
  }
  const std::vector<uint8_t>& rec = *files.system;
  if (rec.size() < sr::kRecordSize) {
    report.Add("QXSYS.COM", "size " + std::to_string(rec.size()) + " is below 1280 bytes");
    return;
  }
  const unsigned char drive = rec[sr::kDataDrive];
  if (!std::isalpha(drive)) {
    report.Add("QXSYS.COM", "data drive byte " + std::to_string(drive) + " is not a letter");
  } else if (files.driveDirectory.empty()) {
    // Reached only when the drive byte is a letter, so a bad byte gives one message, not two.
    report.Add("QXSYS.COM",
               std::string("the drive directory ") + files.drive + "/ does not exist beside it");
  }
  CheckTerminalText(rec, sr::kScreenClearText, "clear text", report);
  CheckTerminalText(rec, sr::kHandOverText, "hand-over text", report);
  CheckTerminalText(rec, sr::kStartText, "start text", report);
  CheckString(rec, sr::kHandOverProgram, sr::kHandOverProgramMax, "hand-over program", report);
  CheckString(rec, sr::kWorkFileExtension, sr::kWorkFileExtensionMax, "work file extension",
              report);
  CheckString(rec, sr::kDocumentSeparator, sr::kDocumentSeparatorMax, "separator", report);
  CheckString(rec, sr::kSeparatorName, sr::kSeparatorNameMax, "separator name", report);
  CheckHandOverName(rec, sr::kHandOverProgram, sr::kHandOverProgramMax, report,
                    CheckHandOverProgram, "hand-over program");
  CheckHandOverName(rec, sr::kWorkFileExtension, sr::kWorkFileExtensionMax, report,
                    CheckWorkFileExtension, "work file extension");
}

}  // namespace qxdb
