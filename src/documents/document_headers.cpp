/*
 * Moves the DocumentHeader and the AccessHeader between their fixed file records and the copies in
 * run.documents. The public functions only pick file, record and copy; the two templates do the
 * transfer and return what CheckIo says of it. A successful read also raises the header's read
 * flag, which the write functions do not consult, so that test is up to the caller.
 */
#include "documents/document_headers.h"

#include <array>

#include "documents/document_format.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

constexpr int32_t kAccessHeaderRecord = 0;

template <size_t N>
bool ReadHeader(Run& run, RecordFile& file, int32_t record, std::array<uint8_t, N>& header,
                bool& read) {
  // The read goes into a local image, so a failure leaves the header and its flag as they were.
  std::array<uint8_t, N> image{};
  ReadRecord(run.storage, file, record, image.data());
  if (!CheckIo(run.storage, file.name)) return false;
  header = image;
  read = true;
  return true;
}

template <size_t N>
bool WriteHeader(Run& run, RecordFile& file, int32_t record, const std::array<uint8_t, N>& header) {
  WriteRecord(run.storage, file, record, header.data());
  return CheckIo(run.storage, file.name);
}

}  // namespace

bool ReadDocumentHeader(Run& run) {
  DocumentFiles& d = run.documents;
  return ReadHeader(run, d.doc, docfmt::kDocumentHeaderRecord, d.documentHeader,
                    d.documentHeaderRead);
}

bool WriteDocumentHeader(Run& run) {
  DocumentFiles& d = run.documents;
  return WriteHeader(run, d.doc, docfmt::kDocumentHeaderRecord, d.documentHeader);
}

bool ReadAccessHeader(Run& run) {
  DocumentFiles& d = run.documents;
  return ReadHeader(run, d.access, kAccessHeaderRecord, d.accessHeader, d.accessHeaderRead);
}

bool WriteAccessHeader(Run& run) {
  DocumentFiles& d = run.documents;
  return WriteHeader(run, d.access, kAccessHeaderRecord, d.accessHeader);
}

}  // namespace qx
