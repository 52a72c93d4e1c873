#include "export/work_file.h"

#include <array>

#include "documents/document_format.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

using WorkRecord = std::array<uint8_t, kStreamRecordSize>;

// Record numbers are 16-bit: a text that needs a record behind 32767 fails
// like a write past the end of the file.
bool WriteWorkRecord(Storage& st, RecordFile& work, const WorkRecord& record,
                     const std::string& workFileName) {
  if (work.nextRecord > kMaxRecordNumber) {
    st.ioStatus = kStatusPastEnd;
  } else {
    WriteNextRecord(st, work, record.data());
  }
  return CheckIo(st, workFileName);
}

// The text bytes of each record up to its first 0x1A, record after record.
void CopyText(Storage& st, DocumentFiles& d, TextChain& chain, RecordFile& work,
              const std::string& workFileName) {
  WorkRecord buffer{};
  size_t count = 0;
  for (;;) {
    const uint8_t* text = TextBytes(chain.record.data());
    for (size_t i = 0; i < docfmt::kTextSize && text[i] != docfmt::kEndOfText; ++i) {
      if (count == 0) buffer.fill(docfmt::kEndOfText);
      buffer[count++] = text[i];
      if (count == buffer.size()) {
        if (!WriteWorkRecord(st, work, buffer, workFileName)) return;
        count = 0;
      }
    }
    if (!NextTextRecord(st, d, chain)) break;
  }
  if (!st.fatalFlag && count > 0) WriteWorkRecord(st, work, buffer, workFileName);
}

}  // namespace

std::string WorkFileTempName(const std::string& workFileName) { return workFileName + "$"; }

void WriteWorkFile(Storage& st, DocumentFiles& d, TextChain& chain,
                   const std::string& workFileName) {
  const std::string temp = WorkFileTempName(workFileName);
  RecordFile work;
  CreateRecordFile(st, work, temp, kStreamRecordSize);
  if (!CheckOpen(st, workFileName)) return;
  CopyText(st, d, chain, work, workFileName);
  if (st.fatalFlag) {
    CloseAndDeleteRecordFile(st, work);
    CheckClose(st, workFileName);
    return;
  }
  CloseRecordFile(st, work);
  CheckClose(st, workFileName);
  if (!st.fatalFlag) {
    RenameFile(st, temp, workFileName);
    if (st.ioStatus != kStatusOk) st.ioStatus = kStatusOpenFailed;
    if (CheckOpen(st, workFileName)) return;
  }
  // Only a complete text may stand under the work file's name.
  RemoveFile(st, temp);
}

}  // namespace qx
