// Finding and writing a document's entry in the change register ACCESS.QX0.
// The entries are searched from record 1 every time, through the entry buffer
// of DocumentFiles, in which a document without an entry also gets its new
// one prepared.
#pragma once

#include <cstdint>

#include "documents/document_files.h"
#include "storage/storage.h"

namespace qx {

// Where a document's entry stands: in the entry buffer, which holds record
// `record` of ACCESS.QX0, at `slot` (1 to 64).
struct AccessEntryPlace {
  uint16_t record = 0;
  uint16_t slot = 0;
  uint16_t replacementRecord = 0;  // first TERM.QX0 record of the text; 0: DOC.QX0 applies
  uint8_t status = 0;              // kStatusNone for a new entry
  bool isNew = false;              // prepared as entry entryCount + 1, not yet written
};

// Looks the document up among the entryCount entries of the in-memory
// AccessHeader. Without a match a new entry is prepared in the entry buffer:
// entry entryCount + 1, in slot 1 of the next record when the count is a
// multiple of 64. An entry record the count needs but the file does not hold
// is corruption. False after a report (fatal).
[[nodiscard]] bool FindAccessEntry(Storage& st, DocumentFiles& d, uint16_t document,
                                   AccessEntryPlace& place);

// Sets the first TERM.QX0 record of the entry in the entry buffer.
void SetEntryReplacement(DocumentFiles& d, AccessEntryPlace& place, uint16_t record);

// Gives the entry its status and the mark "U", writes the entry buffer back as
// its record and, when that succeeded, counts a new entry and writes the
// AccessHeader. False after a reported failure (fatal).
[[nodiscard]] bool WriteAccessEntry(Storage& st, DocumentFiles& d, uint8_t status,
                                    const AccessEntryPlace& place);

}  // namespace qx
