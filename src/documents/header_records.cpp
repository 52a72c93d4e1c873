/*
 * Transfers the two headers kept in DocumentFiles from and to their file records. Each public
 * function hands a header's byte array to a shared template, which moves one record and returns
 * the result of CheckIo. A read flag is raised only once the header has been replaced, and a later
 * failed read does not lower it.
 */
#include "documents/header_records.h"

#include <array>

#include "storage/file_checks.h"

namespace qx {
namespace {

constexpr int32_t kAccessHeaderRecord = 0;

// N follows from the array passed in and must equal the file's record size: 256 for DOC.QX0, 512
// for ACCESS.QX0.
template <size_t N>
bool ReadHeader(Storage& st, RecordFile& file, int32_t record, std::array<uint8_t, N>& header) {
  std::array<uint8_t, N> image{};
  ReadRecord(st, file, record, image.data());
  if (!CheckIo(st, file.name)) return false;
  header = image;
  return true;
}

template <size_t N>
bool WriteHeader(Storage& st, RecordFile& file, int32_t record,
                 const std::array<uint8_t, N>& header) {
  WriteRecord(st, file, record, header.data());
  return CheckIo(st, file.name);
}

}  // namespace

bool ReadDocumentHeader(Storage& st, DocumentFiles& d) {
  if (!ReadHeader(st, d.doc, docfmt::kDocumentHeaderRecord, d.documentHeader.bytes)) return false;
  d.documentHeaderRead = true;
  return true;
}

bool WriteDocumentHeader(Storage& st, DocumentFiles& d) {
  return WriteHeader(st, d.doc, docfmt::kDocumentHeaderRecord, d.documentHeader.bytes);
}

bool ReadAccessHeader(Storage& st, DocumentFiles& d) {
  if (!ReadHeader(st, d.access, kAccessHeaderRecord, d.accessHeader.bytes)) return false;
  d.accessHeaderRead = true;
  return true;
}

bool WriteAccessHeader(Storage& st, DocumentFiles& d) {
  return WriteHeader(st, d.access, kAccessHeaderRecord, d.accessHeader.bytes);
}

}  // namespace qx
