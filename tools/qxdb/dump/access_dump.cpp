// Listing of ACCESS.QX0: header counters, the hand-over slots and the entries.
#include <algorithm>

#include "documents/access_register.h"
#include "qxdb/dump/database_dump.h"

namespace qxdb {

namespace df = qx::docfmt;

// Bytes after the last whole record are not looked at, and a file shorter than one record ends
// after the first line, as there is no header to copy.
void DumpAccess(const std::vector<uint8_t>& access, std::ostream& out) {
  const size_t records = access.size() / df::kAccessRecordSize;
  out << "ACCESS.QX0: " << records << " records of 512 bytes\n";
  if (records == 0) return;
  qx::AccessHeader h;
  std::copy_n(access.begin(), h.bytes.size(), h.bytes.begin());
  const uint16_t entryCount = qx::GetEntryCount(h);
  out << "header: entryCount " << entryCount << ", lastTermRecord " << qx::GetLastTermRecord(h)
      << ", highestDocument " << qx::GetHighestDocument(h) << '\n';
  for (size_t s = 0; s < df::kHandOverSlotCount; ++s) {
    const qx::HandOverSlot slot = qx::GetHandOverSlot(h, s);
    out << "slot " << s << ": document " << slot.document << ", word " << slot.word << ", byte "
        << int{slot.byte} << '\n';
  }
  // Record 0 is the header, so entries start in record 1 and one record is taken off. The header's
  // count is not relied on: the loop stops at the smaller of the two, which keeps each entry read
  // inside the file.
  const size_t available = (records - 1) * df::kAccessEntriesPerRecord;
  if (entryCount > available) {
    out << "!! entryCount exceeds the " << available << " entries the file holds\n";
  }
  for (size_t k = 1; k <= std::min<size_t>(entryCount, available); ++k) {
    const size_t record = qx::AccessEntryRecord(k);
    const qx::AccessEntry e =
        qx::GetAccessEntry(&access[record * df::kAccessRecordSize], qx::AccessEntrySlot(k));
    // Printable ASCII is shown as the character and other bytes as a decimal number: 0x41 gives A,
    // 0x1A gives 26.
    const auto letter = [](uint8_t c) {
      return c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::to_string(c);
    };
    out << "entry " << k << " (record " << record << "): document " << e.document
        << ", replacement " << e.replacementRecord << ", sequence " << e.sequence << ", status "
        << letter(e.status) << ", mark " << letter(e.mark) << '\n';
  }
}

}  // namespace qxdb
