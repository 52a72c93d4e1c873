// DOC.QX0 from document texts, and the other document files of a new database.
//
// Records 0 to 4: record 1 is the DocumentHeader (index built, revision ended
// normally), the others zero. The documents follow one behind the other from
// record 5, each a chain of consecutive TextRecords (chunk 1, 2, ...; next =
// the following record, 0 in the last; byte 2 a blank; length 247; the
// document number in every record), the last record filled up with 0x1A. A
// document's number is thus the number of its first record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/status.h"

namespace qxdb {

struct DocumentFile {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> numbers;  // document number of each text, in order
  uint16_t highestDocument = 0;
  size_t textsThatFit = 0;  // set when the texts run past record 32767
};

// Records a text of this many bytes takes (at least one).
size_t RecordsForText(size_t textBytes);

// texts: code page 437, lines ended by CR LF, the title first. origins name
// each text for the error when the records run past 32767.
Status MakeDocumentFile(const std::vector<std::string>& texts,
                        const std::vector<std::string>& origins, DocumentFile& out);

// ACCESS.QX0: record 0 only; no entries, no replacement text, all slots free.
std::vector<uint8_t> MakeAccessFile(uint16_t highestDocument);

// TERM.QX0: one zero record, so that replacement texts are appended from record 1.
std::vector<uint8_t> MakeTermFile();

}  // namespace qxdb
