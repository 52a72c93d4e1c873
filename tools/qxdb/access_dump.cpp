// Listing of ACCESS.QX0: header counters, the hand-over slots and the entries.
#include "documents/document_format.h"
#include "qxdb/database_dump.h"
#include "storage/byte_order.h"

namespace qxdb {

namespace df = qx::docfmt;

void DumpAccess(const std::vector<uint8_t>& access, std::ostream& out) {
  // Integer division leaves a trailing partial record out of the count, so the reads below stay
  // within whole records.
  const size_t records = access.size() / df::kAccessRecordSize;
  out << "ACCESS.QX0: " << records << " records of 512 bytes\n";
  if (records == 0) return;
  const uint8_t* h = access.data();
  const uint16_t entryCount = qx::GetLE16(h + df::kEntryCount);
  out << "header: entryCount " << entryCount << ", lastTermRecord "
      << qx::GetLE16(h + df::kLastTermRecord) << ", highestDocument "
      << qx::GetLE16(h + df::kHighestDocument) << '\n';
  for (size_t s = 0; s < df::kHandOverSlotCount; ++s) {
    const uint8_t* slot = h + df::kHandOverSlots + s * df::kHandOverSlotSize;
    // The braces turn the byte into an int, which prints as a number and not as a character.
    out << "slot " << s << ": document " << qx::GetLE16(slot + df::kSlotDocument) << ", word "
        << qx::GetLE16(slot + df::kSlotWord) << ", byte " << int{slot[df::kSlotByte]} << '\n';
  }
  // Record 0 is the header, so a file of 3 records has room for the entries of 2.
  const size_t available = (records - 1) * df::kAccessEntriesPerRecord;
  if (entryCount > available) {
    out << "!! entryCount exceeds the " << available << " entries the file holds\n";
  }
  for (size_t k = 1; k <= std::min<size_t>(entryCount, available); ++k) {
    // Entries are numbered from 1 and the division rounds up: with N entries to a record, entry N
    // lies in record 1 and entry N + 1 opens record 2.
    const size_t record = (k + df::kAccessEntriesPerRecord - 1) / df::kAccessEntriesPerRecord;
    const uint8_t* e = &access[record * df::kAccessRecordSize +
                               ((k - 1) % df::kAccessEntriesPerRecord) * df::kAccessEntrySize];
    // Printable ASCII appears as itself and other bytes in decimal: 0x41 gives A, 0x00 gives 0.
    const auto letter = [](uint8_t c) {
      return c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::to_string(c);
    };
    out << "entry " << k << " (record " << record << "): document "
        << qx::GetLE16(e + df::kEntryDocument) << ", replacement "
        << qx::GetLE16(e + df::kEntryReplacementRecord) << ", sequence "
        << qx::GetLE16(e + df::kEntrySequence) << ", status " << letter(e[df::kEntryStatus])
        << ", mark " << letter(e[df::kEntryMark]) << '\n';
  }
}

}  // namespace qxdb
