/*
 * Lays texts out as chains of fixed-size records and makes the empty companion files.
 * MakeDocumentFile works in two passes: the first numbers the documents and finds the file size,
 * the second fills the records. Both take the record count from RecordsForText, so numbers and
 * chains agree.
 */
#include "qxdb/document_file_writer.h"

#include <algorithm>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/text_record.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

void WriteTextRecord(uint8_t* rec, uint16_t chunk, uint16_t next, uint16_t document,
                     const std::string& text, size_t from) {
  qx::SetChunk(rec, chunk);
  rec[df::kBlankByte] = df::kBlank;
  qx::SetNext(rec, next);
  qx::SetTextLength(rec, df::kTextSize);
  qx::SetTextDocument(rec, document);
  uint8_t* bytes = qx::TextBytes(rec);
  for (size_t i = 0; i < df::kTextSize; ++i) {
    bytes[i] = from + i < text.size() ? static_cast<uint8_t>(text[from + i]) : df::kEndOfText;
  }
}

}  // namespace

// Rounds up to whole records of 247 bytes: 247 bytes take one, 248 take two. An empty text still
// takes one, since its document needs a first record to be numbered by.
size_t RecordsForText(size_t textBytes) {
  return textBytes == 0 ? 1 : (textBytes + df::kTextSize - 1) / df::kTextSize;
}

Status MakeDocumentFile(const std::vector<std::string>& texts,
                        const std::vector<std::string>& origins, DocumentFile& out) {
  size_t next = df::kFirstDocument;
  out.numbers.clear();
  out.numbers.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const size_t records = RecordsForText(texts[i].size());
    // The last record of the text is tested, not its first, so a chain cannot cross the limit.
    // Passing this test also keeps the casts to 16 bits below exact. Numbering stops at the first
    // text that does not fit, even if a later one is shorter.
    if (next + records - 1 > qx::kMaxRecordNumber) {
      out.textsThatFit = i;
      return Error(origins[i] + ": document " + std::to_string(i + 1) +
                   " would end past record 32767, the highest record of DOC.QX0 (at most " +
                   "32763 one-record documents)");
    }
    out.numbers.push_back(static_cast<uint16_t>(next));
    next += records;
  }
  out.highestDocument = out.numbers.empty() ? 0 : out.numbers.back();
  // next is now one past the last record used; without texts it is still 5, which leaves just the
  // leading records.
  out.bytes.assign(next * df::kTextRecordSize, 0);
  qx::DocumentHeader header;
  qx::SetIndexState(header, df::kIndexBuilt);
  qx::SetRevisionState(header, df::kRevisionEndedNormally);
  std::copy(header.bytes.begin(), header.bytes.end(),
            out.bytes.begin() + df::kDocumentHeaderRecord * df::kTextRecordSize);
  for (size_t i = 0; i < texts.size(); ++i) {
    const uint16_t first = out.numbers[i];
    const size_t records = RecordsForText(texts[i].size());
    // A 300-byte text numbered 5 puts bytes 0 to 246 in record 5 (chunk 1, next 6) and the other
    // 53 in record 6 (chunk 2, next 0), followed by 194 fill bytes.
    for (size_t r = 0; r < records; ++r) {
      const uint16_t record = static_cast<uint16_t>(first + r);
      const uint16_t link = r + 1 < records ? static_cast<uint16_t>(record + 1) : 0;
      WriteTextRecord(&out.bytes[record * df::kTextRecordSize], static_cast<uint16_t>(r + 1), link,
                      first, texts[i], r * df::kTextSize);
    }
  }
  return Ok();
}

std::vector<uint8_t> MakeAccessFile(uint16_t highestDocument) {
  qx::AccessHeader header;
  qx::SetHighestDocument(header, highestDocument);
  return std::vector<uint8_t>(header.bytes.begin(), header.bytes.end());
}

std::vector<uint8_t> MakeTermFile() { return std::vector<uint8_t>(df::kTextRecordSize, 0); }

}  // namespace qxdb
