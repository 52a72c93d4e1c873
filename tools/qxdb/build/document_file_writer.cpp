/*
 * Lays texts out as chains of fixed-size records and makes the other small files of a new
 * database. Append adds a text's records to bytes_ and moves nextRecord_ on; with a stream, the
 * buffer goes out whenever enough records are held. The last ones stay in it until the caller
 * calls Flush.
 */
#include "qxdb/build/document_file_writer.h"

#include <algorithm>

#include "documents/access_register.h"
#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/text_record.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

// Records held before they go to the stream: 64 KiB.
constexpr size_t kRecordsPerWrite = 256;

void WriteTextRecord(uint8_t* rec, uint16_t chunk, uint16_t next, uint16_t document,
                     const std::string& text, size_t from) {
  qx::SetChunk(rec, chunk);
  rec[df::kBlankByte] = df::kBlank;
  qx::SetNext(rec, next);
  qx::SetTextLength(rec, df::kTextSize);
  qx::SetTextDocument(rec, document);
  uint8_t* bytes = qx::TextBytes(rec);
  // A text of 500 bytes leaves 6 for its third record (from = 494), and 241 fill bytes follow. An
  // empty text gives n = 0 and a record of fill alone.
  const size_t n = from < text.size() ? std::min(df::kTextSize, text.size() - from) : 0;
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()) + from, n, bytes);
  std::fill(bytes + n, bytes + df::kTextSize, df::kEndOfText);
}

}  // namespace

size_t RecordsForText(size_t textBytes) {
  // Rounds up: 247 bytes take 1 record, 248 take 2.
  return textBytes == 0 ? 1 : (textBytes + df::kTextSize - 1) / df::kTextSize;
}

DocumentFileWriter::DocumentFileWriter(std::ostream* out, const RevisionFields& revision,
                                       size_t firstRecord)
    : out_(out), nextRecord_(std::max<size_t>(firstRecord, df::kFirstDocument)) {
  if (nextRecord_ != df::kFirstDocument) return;
  bytes_.assign(df::kFirstDocument * df::kTextRecordSize, 0);
  qx::DocumentHeader header;
  qx::SetIndexState(header, df::kIndexBuilt);
  qx::SetRevisionState(header, df::kRevisionEndedNormally);
  PutRevisionFields(revision, header);
  std::copy(header.bytes.begin(), header.bytes.end(),
            bytes_.begin() + df::kDocumentHeaderRecord * df::kTextRecordSize);
}

// Compares the last record the text would use, hence the -1: two records fit from 32766 but not
// from 32767.
bool DocumentFileWriter::Fits(size_t textBytes) const {
  return nextRecord_ + RecordsForText(textBytes) - 1 <= qx::kMaxRecordNumber;
}

uint16_t DocumentFileWriter::Append(const std::string& text) {
  if (!Fits(text.size())) return 0;
  const size_t records = RecordsForText(text.size());
  const uint16_t first = static_cast<uint16_t>(nextRecord_);
  const size_t at = bytes_.size();
  bytes_.resize(at + records * df::kTextRecordSize);
  for (size_t r = 0; r < records; ++r) {
    const uint16_t record = static_cast<uint16_t>(first + r);
    // Three records from 5 link to 6, 7 and 0.
    const uint16_t link = r + 1 < records ? static_cast<uint16_t>(record + 1) : 0;
    WriteTextRecord(&bytes_[at + r * df::kTextRecordSize], static_cast<uint16_t>(r + 1), link,
                    first, text, r * df::kTextSize);
  }
  nextRecord_ += records;
  highestDocument_ = first;
  // The result can be dropped here: a failed stream stays failed, so Good and the next Flush still
  // report it.
  if (out_ != nullptr && bytes_.size() >= kRecordsPerWrite * df::kTextRecordSize) Flush();
  return first;
}

bool DocumentFileWriter::Flush() {
  if (out_ == nullptr) return true;
  out_->write(reinterpret_cast<const char*>(bytes_.data()),
              static_cast<std::streamsize>(bytes_.size()));
  bytes_.clear();
  return static_cast<bool>(*out_);
}

std::vector<uint8_t> MakeAccessFile(uint16_t highestDocument) {
  qx::AccessHeader header;
  qx::SetHighestDocument(header, highestDocument);
  return std::vector<uint8_t>(header.bytes.begin(), header.bytes.end());
}

std::vector<uint8_t> MakeTermFile() { return std::vector<uint8_t>(df::kTextRecordSize, 0); }

}  // namespace qxdb
