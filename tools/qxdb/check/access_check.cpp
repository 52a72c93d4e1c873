// Checks of ACCESS.QX0 (the change register) against DOC.QX0 and TERM.QX0.
#include <algorithm>
#include <set>

#include "documents/access_register.h"
#include "qxdb/check/database_check.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

// The range test alone is not enough, since the later records of a long text have numbers in the
// same range; only a record with chunk 1 begins a document.
bool IsDocument(const TextFileView& doc, uint16_t highest, uint16_t number) {
  return number >= df::kFirstDocument && number <= highest && doc.IsFirstRecord(number);
}

std::string Letters(uint8_t status) {
  return status >= 0x20 && status < 0x7F ? std::string("'") + static_cast<char>(status) + "'"
                                         : std::to_string(status);
}

}  // namespace

void CheckAccess(const std::vector<uint8_t>& access, const TextFileView& doc,
                 const std::vector<uint8_t>& term, CheckReport& report, CheckSummary& summary) {
  const std::string name = "ACCESS.QX0";
  // Without a whole header record there are no counts to go by, so the check ends here. An uneven
  // size further down is only reported, because the rest works on whole records.
  if (access.size() < df::kAccessRecordSize) {
    report.Add(name, "shorter than its header record (512 bytes)");
    return;
  }
  if (access.size() % df::kAccessRecordSize != 0) {
    report.Add(name, "size " + std::to_string(access.size()) + " is not a multiple of 512");
  }
  qx::AccessHeader h;
  std::copy_n(access.begin(), h.bytes.size(), h.bytes.begin());
  const uint16_t entryCount = qx::GetEntryCount(h);
  const uint16_t lastTerm = qx::GetLastTermRecord(h);
  const uint16_t highest = qx::GetHighestDocument(h);
  // The division drops a trailing part: 1300 bytes count as 2 records.
  const size_t records = access.size() / df::kAccessRecordSize;
  const size_t termRecords = term.size() / df::kTextRecordSize;
  summary.accessEntries = entryCount;
  if (highest < df::kFirstDocument || highest > qx::kMaxRecordNumber) {
    report.Add(name + " record 0", "highestDocument " + std::to_string(highest) +
                                       " is not a document number (5 to 32767)");
  }
  // The header takes record 0, so the record that holds the last entry is also the number of entry
  // records, and the file needs one more than that.
  const size_t entryRecords = qx::AccessEntryRecord(entryCount);
  if (1 + entryRecords > records) {
    report.Add(name + " record 0", "entryCount " + std::to_string(entryCount) + " needs " +
                                       std::to_string(entryRecords) +
                                       " entry records; the file has " +
                                       std::to_string(records - 1));
  }
  if (termRecords == 0 || lastTerm >= termRecords) {
    report.Add(name + " record 0", "lastTermRecord " + std::to_string(lastTerm) +
                                       " lies outside TERM.QX0 (" + std::to_string(termRecords) +
                                       " records)");
  }
  for (size_t s = 0; s < df::kHandOverSlotCount; ++s) {
    // Document 0 marks a free slot.
    const uint16_t d = qx::GetHandOverSlot(h, s).document;
    if (d != 0 && !IsDocument(doc, highest, d)) {
      report.Add(name + " record 0", "hand-over slot " + std::to_string(s) + " holds " +
                                         std::to_string(d) + ", which is not a document");
    }
  }
  // Shared by all entries of the loop, so that two replacement texts that meet in one TERM.QX0
  // record are found.
  std::vector<uint16_t> termOwner(termRecords, 0);
  std::set<uint16_t> documents;
  // Reads no further than the file goes, however large entryCount claims to be. The size test at
  // the top guarantees at least one record, so records - 1 cannot wrap.
  const size_t available =
      std::min<size_t>(entryCount, (records - 1) * df::kAccessEntriesPerRecord);
  for (size_t k = 1; k <= available; ++k) {
    const size_t record = qx::AccessEntryRecord(k);
    const qx::AccessEntry e =
        qx::GetAccessEntry(&access[record * df::kAccessRecordSize], qx::AccessEntrySlot(k));
    const std::string where =
        name + " entry " + std::to_string(k) + " (record " + std::to_string(record) + ")";
    const uint16_t d = e.document;
    const uint16_t replacement = e.replacementRecord;
    const uint16_t sequence = e.sequence;
    const uint8_t status = e.status;
    // The branches depend on their order: a number out of range never enters the set, and the
    // insert in the second condition records the document as seen as well as testing it.
    if (d < df::kFirstDocument || d > highest) {
      report.Add(where, "document " + std::to_string(d) + " outside 5 to highestDocument");
    } else if (!documents.insert(d).second) {
      report.Add(where, "a second entry for document " + std::to_string(d));
    } else if (doc.IsRetired(d)) {
      report.Add(where, "document " + std::to_string(d) +
                            " is retired (its first record's chunk is 0), but its entry "
                            "remains");
    }
    // Entries are numbered from 1, and each must carry its own position: the third entry has
    // sequence 3.
    if (sequence != k) report.Add(where, "sequence " + std::to_string(sequence));
    if (status != 'A' && status != 'C' && status != 'D' && status != 'I') {
      report.Add(where, "status " + Letters(status) + " (must be A, C, D or I)");
    }
    // Replacement record 0 means that the entry has no replacement text.
    if (replacement == 0) continue;
    // These tests have to come before CheckTextChain, which indexes the file and the owner table
    // with the first record unchecked. The header's lastTerm may itself lie past the file, hence
    // the second bound.
    if (replacement > lastTerm || replacement >= termRecords ||
        !TextFileView{&term}.IsFirstRecord(replacement)) {
      report.Add(where, "replacement record " + std::to_string(replacement) +
                            " is not the first record of a text in TERM.QX0");
      continue;
    }
    CheckTextChain(term, "TERM.QX0", replacement, termOwner, report);
  }
}

}  // namespace qxdb
