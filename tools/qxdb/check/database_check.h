// Verifies everything the search program relies on in a database directory:
// QXSYS.COM, the keyword index (tree, descent rule, leaf sequence, entries,
// continuation chains), the document chains, the headers and the change
// register, and the search history when one is present.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/check/check_report.h"
#include "qxdb/database/database_files.h"

namespace qxdb {

struct CheckSummary {
  size_t documents = 0;
  size_t retired = 0;  // documents a revision took out (first record's chunk 0)
  size_t keywordEntries = 0;
  size_t indexBlocks = 0;
  size_t treeLevels = 0;
  size_t accessEntries = 0;
};

// Which records of DOC.QX0 (or TERM.QX0) begin a text: chunk 1.
struct TextFileView {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t Records() const;
  bool IsFirstRecord(size_t record) const;
  // A document the revision retired: its first record, numbered as its own,
  // has chunk 0, so that no display finds it.
  bool IsRetired(size_t record) const;
};

void CheckSystemRecord(const DatabaseFiles& files, CheckReport& report);
void CheckIndex(const std::vector<uint8_t>& index, const TextFileView& doc,
                uint16_t highestDocument, CheckReport& report, CheckSummary& summary);
void CheckDocuments(const std::vector<uint8_t>& doc, uint16_t highestDocument, CheckReport& report,
                    CheckSummary& summary);
void CheckAccess(const std::vector<uint8_t>& access, const TextFileView& doc,
                 const std::vector<uint8_t>& term, CheckReport& report, CheckSummary& summary);
void CheckHistory(const std::vector<uint8_t>& history, CheckReport& report);
// The search numbers index blocks up to 32767 only.
void CheckIndexSize(uint64_t indexBytes, CheckReport& report);
// Hand-over slot 0, this program's: a document in it must have a way back, a
// kept BOOL.QX0 of a hand-over and its work file, else every later ver
// refuses the document.
void CheckHandOverSlot(const DatabaseFiles& files, CheckReport& report);

// All of the above on a directory.
CheckReport CheckDatabase(const std::string& dir, CheckSummary& summary);

// A text chain of DOC.QX0 or TERM.QX0 from its first record: chunks 1, 2, 3,
// ..., next values inside the file, no record twice, no other text's first
// record. owner[r] is set to `first` for every record of the chain (0: free).
void CheckTextChain(const std::vector<uint8_t>& file, const std::string& name, size_t first,
                    std::vector<uint16_t>& owner, CheckReport& report);

}  // namespace qxdb
