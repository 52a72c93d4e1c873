// Walking a text's chain of TextRecords in DOC.QX0 or TERM.QX0, one 256-byte
// record at a time. Each walk remembers the records it has read, so that a
// chain that leads back into itself is reported as corruption of its file
// instead of being followed round for ever.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "documents/document_files.h"
#include "documents/text_record.h"
#include "storage/record_file.h"
#include "storage/storage.h"

namespace qx {

struct TextChain {
  TextRecordImage record{};   // the record last read
  bool fromDocFile = true;    // the chain lies in DOC.QX0, else in TERM.QX0
  uint16_t recordNumber = 0;  // number of the record in `record`
  std::bitset<kMaxRecordNumber + 1> visited;
  std::vector<uint16_t> walked;  // the records set in visited, to clear them again
};

RecordFile& ChainFile(DocumentFiles& d, const TextChain& chain);

// Reads the first record of a text and starts a new walk. A record number
// outside 1..32767 cannot lie in the file and is reported as corruption.
// False after a report (fatal).
[[nodiscard]] bool StartTextChain(Storage& st, DocumentFiles& d, bool fromDocFile, int32_t record,
                                  TextChain& chain);

// Whether the record last read names a next one: a next that is not positive
// as a signed 16-bit number ends the chain.
inline bool HasNextTextRecord(const TextChain& chain) { return GetNext(chain.record.data()) > 0; }

// Reads the record that the one last read names as next, in the same file.
// False at the end of the chain (nothing is read) and after a report: a
// record this walk has read before is corruption, a failed read the usual
// report.
[[nodiscard]] bool NextTextRecord(Storage& st, DocumentFiles& d, TextChain& chain);

}  // namespace qx
