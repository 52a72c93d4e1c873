// A save file being written: a byte stream in 128-byte records whose last
// record is filled up with 0x1A. The writer holds the record being filled,
// the last two bytes put, and the options the save dialogue chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "storage/record_file.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kLineFeed = 0x0A;

struct SaveWriter {
  explicit SaveWriter(const SystemRecord& config);

  RecordFile file;
  std::array<uint8_t, kStreamRecordSize> buffer{};
  size_t fill = 0;     // bytes in buffer; the next one goes to buffer[fill]
  int32_t record = 0;  // the number buffer is written as
  uint8_t last = 0;    // the last two bytes put into the file
  uint8_t beforeLast = 0;
  bool firstItem = true;  // nothing written yet into a newly created file
  bool separate = false;
  bool skipTitles = false;
  bool onlyTitles = false;           // never together with skipTitles
  bool stop = false;                 // the title's end or the leading text's end was reached
  bool carriageReturnAlone = false;  // lineEndStyle 3
  std::string separator;             // documentSeparator
};

// Creates the file (emptying an old one) for writing from record 0.
void CreateSaveFile(Storage& st, SaveWriter& w, const std::string& name);
// Opens an existing file to go on at the first 0x1A of its last record (or
// behind the record when it holds none), on a fresh line. A last record the
// file holds only in part is read as far as it goes and taken as filled with
// 0x1A behind that; an empty file is written like a newly created one.
void OpenSaveFileForExtension(Storage& st, SaveWriter& w, const std::string& name);

// Nothing happens once the fatal flag is set. A full buffer is written as its
// record before the byte goes into a fresh one; a write that fails loses b.
void PutByte(Storage& st, SaveWriter& w, uint8_t b);
// CR LF, or CR alone for lineEndStyle 3.
void PutLineEnd(Storage& st, SaveWriter& w);
// last and beforeLast as if a line end had just been put.
void MarkLineEnded(SaveWriter& w);
// The separator in front of an item: nothing in front of the first item of a
// newly created file; else a line end unless one of the last two bytes is a
// CR, then the separator's bytes.
void PutSeparator(Storage& st, SaveWriter& w);
// Fills the record being written with 0x1A, writes it and closes the file. A
// content that ends at a record boundary gets no 0x1A; a new file into which
// nothing was put stays empty.
void FinishSaveFile(Storage& st, SaveWriter& w);

}  // namespace qx
