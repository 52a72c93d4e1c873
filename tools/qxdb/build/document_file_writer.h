// DOC.QX0 written front to back, and the other document files of a new
// database.
//
// Records 0 to 4: record 1 is the DocumentHeader (index built, revision ended
// normally), the others zero. The documents follow one behind the other from
// record 5, each a chain of consecutive TextRecords (chunk 1, 2, ...; next =
// the following record, 0 in the last; byte 2 a blank; length 247; the
// document number in every record), the last record filled up with 0x1A. A
// document's number is thus the number of its first record, and nothing
// written depends on a later document: the file can go out as it grows.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/database/revision_header.h"

namespace qxdb {

// Records a text of this many bytes takes (at least one).
size_t RecordsForText(size_t textBytes);

class DocumentFileWriter {
 public:
  // out: where the records go, a piece at a time; without it they all stay
  // in Bytes(). firstRecord: where the first document goes; from record 5
  // the writer begins the file with its records 0 to 4, from a later one
  // (documents added behind those of a database) it writes the new records
  // alone.
  // revision: what the header keeps of how the keys and the index are made.
  explicit DocumentFileWriter(std::ostream* out = nullptr,
                              const RevisionFields& revision = RevisionFields{},
                              size_t firstRecord = 5);

  // text: code page 437, lines ended by CR LF, the title first. Gives the
  // document's number, or 0 when its records would end past record 32767
  // (and then nothing is added).
  uint16_t Append(const std::string& text);
  // Whether a text of this many bytes would still fit.
  bool Fits(size_t textBytes) const;

  // Hands the records still held to the stream; false when a write to it
  // failed, now or before.
  bool Flush();
  // No write to the stream has failed so far.
  bool Good() const { return out_ == nullptr || static_cast<bool>(*out_); }

  uint16_t HighestDocument() const { return highestDocument_; }
  // The whole file when there is no stream.
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::ostream* out_;
  std::vector<uint8_t> bytes_;  // the records not yet handed to out_
  size_t nextRecord_;
  uint16_t highestDocument_ = 0;
};

// ACCESS.QX0: record 0 only; no entries, no replacement text, all slots free.
std::vector<uint8_t> MakeAccessFile(uint16_t highestDocument);

// TERM.QX0: one zero record, so that replacement texts are appended from record 1.
std::vector<uint8_t> MakeTermFile();

}  // namespace qxdb
