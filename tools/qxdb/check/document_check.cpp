// Checks of DOC.QX0: the header and every document's chain of text records.
#include <algorithm>

#include "documents/document_format.h"
#include "documents/document_header.h"
#include "documents/text_record.h"
#include "qxdb/check/database_check.h"

namespace qxdb {
namespace {

namespace df = qx::docfmt;

std::string RecordName(const std::string& file, size_t record) {
  return file + " record " + std::to_string(record);
}

}  // namespace

// A view without bytes has no records, and a trailing part of a record is not counted.
size_t TextFileView::Records() const {
  return bytes == nullptr ? 0 : bytes->size() / df::kTextRecordSize;
}

bool TextFileView::IsFirstRecord(size_t record) const {
  return record < Records() && qx::GetChunk(&(*bytes)[record * df::kTextRecordSize]) == 1;
}

// Chunk 0 alone does not make a retired document; the record must also carry its own number.
// Record 7 with chunk 0 and document 7 is retired, with chunk 0 and document 0 it is not.
bool TextFileView::IsRetired(size_t record) const {
  if (record >= Records()) return false;
  const uint8_t* rec = &(*bytes)[record * df::kTextRecordSize];
  return qx::GetChunk(rec) == 0 && qx::GetTextDocument(rec) == record;
}

// Follows the next values and stops at the first finding. The caller must pass a first record
// inside the file and an owner table with one element per record, as neither is checked here. The
// walk always ends, even on a ring of records, because the chunk number has to rise by one at each
// step.
void CheckTextChain(const std::vector<uint8_t>& file, const std::string& name, size_t first,
                    std::vector<uint16_t>& owner, CheckReport& report) {
  const size_t records = file.size() / df::kTextRecordSize;
  size_t record = first;
  for (uint16_t chunk = 1;; ++chunk) {
    const uint8_t* rec = &file[record * df::kTextRecordSize];
    // Catches two texts that share a tail: if 5 and 8 both go on in record 20 with chunk 2, text 5
    // claims it and text 8 is reported there.
    if (owner[record] != 0) {
      report.Add(RecordName(name, record), "text " + std::to_string(first) +
                                               " runs into a record of text " +
                                               std::to_string(owner[record]));
      return;
    }
    owner[record] = static_cast<uint16_t>(first);
    const int16_t next = qx::GetNext(rec);
    // The value is signed; zero or a negative number ends the chain.
    if (next <= 0) return;
    if (static_cast<size_t>(next) >= records) {
      report.Add(RecordName(name, record), "next record " + std::to_string(next) +
                                               " lies outside the file (" +
                                               std::to_string(records) + " records)");
      return;
    }
    const uint16_t nextChunk = qx::GetChunk(&file[next * df::kTextRecordSize]);
    // Tested ahead of the general chunk comparison, which would also fail here, so that the
    // finding can name the text that was run into.
    if (nextChunk == 1) {
      report.Add(RecordName(name, record), "text " + std::to_string(first) +
                                               " runs into the first record of text " +
                                               std::to_string(next));
      return;
    }
    if (nextChunk != chunk + 1) {
      report.Add(RecordName(name, next), "chunk " + std::to_string(nextChunk) + " where " +
                                             std::to_string(chunk + 1) + " belongs (text " +
                                             std::to_string(first) + ")");
      return;
    }
    record = static_cast<size_t>(next);
  }
}

void CheckDocuments(const std::vector<uint8_t>& doc, uint16_t highestDocument, CheckReport& report,
                    CheckSummary& summary) {
  const std::string name = "DOC.QX0";
  if (doc.size() % df::kTextRecordSize != 0) {
    report.Add(name, "size " + std::to_string(doc.size()) + " is not a multiple of 256");
  }
  const size_t records = doc.size() / df::kTextRecordSize;
  // The header is record 1, so the file needs at least two whole records. Past this test records -
  // 1 is at least 1 and the header copy stays inside the file.
  if (records <= df::kDocumentHeaderRecord) {
    report.Add(name, "no header record (record 1)");
    return;
  }
  qx::DocumentHeader header;
  std::copy_n(doc.begin() + df::kDocumentHeaderRecord * df::kTextRecordSize, header.bytes.size(),
              header.bytes.begin());
  if (qx::GetIndexState(header) == 0) {
    report.Add(RecordName(name, 1), "indexState 0: the keyword index counts as not built");
  }
  const uint8_t revision = qx::GetRevisionState(header);
  if (!qx::RevisionEndedNormally(header)) {
    report.Add(RecordName(name, 1),
               "revisionState " + std::to_string(revision) + " (must be 0 or 4)");
  }
  if (highestDocument >= records) {
    report.Add(name, "highestDocument " + std::to_string(highestDocument) +
                         " lies outside the file (" + std::to_string(records) + " records)");
  }
  const TextFileView view{&doc};
  // The bounds keep IsFirstRecord from failing merely because the number is out of range; a number
  // past the file has its own finding above.
  if (highestDocument >= df::kFirstDocument && highestDocument < records &&
      !view.IsFirstRecord(highestDocument)) {
    report.Add(RecordName(name, highestDocument),
               "highestDocument is not a document's first "
               "record (chunk is not 1)");
  }
  // One table for all documents, so that a record claimed by one text is noticed when another runs
  // into it.
  std::vector<uint16_t> owner(records, 0);
  const size_t last = std::min<size_t>(highestDocument, records - 1);
  for (size_t r = df::kFirstDocument; r <= last; ++r) {
    if (view.IsRetired(r)) ++summary.retired;
    // Records with a later chunk are passed over here; they are read through the chain of the
    // document they belong to.
    if (!view.IsFirstRecord(r)) continue;
    ++summary.documents;
    CheckTextChain(doc, name, r, owner, report);
  }
}

}  // namespace qxdb
