/*
 * Writes the blank records in ascending order from record 0 and stops at the first failed open or
 * write, leaving the remaining ones unwritten.
 */
#include "documents/blank_text_file.h"

#include "documents/text_record.h"
#include "storage/file_checks.h"

namespace qx {

void CreateBlankFile(Storage& st, RecordFile& file, const std::string& name) {
  CreateRecordFile(st, file, name, docfmt::kTextRecordSize);
  if (!CheckOpen(st, name)) return;
  const TextRecordImage zeros{};
  for (int32_t n = 0; n < docfmt::kFirstDocument; ++n) {
    WriteRecord(st, file, n, zeros.data());
    if (!CheckIo(st, name)) return;
  }
}

}  // namespace qx
