/*
 * Turns a failure status left in st.ioStatus into a console report. The checks share that field,
 * so each must run before another operation overwrites it. Reports meet in ReportFileError, which
 * raises the fatal flag and waits for RETURN.
 */
#include "storage/file_checks.h"

#include <algorithm>
#include <cstdio>

#include "platform/console_line.h"

namespace qx {

bool CheckOpen(Storage& st, const std::string& name) {
  if (st.ioStatus != kStatusOpenFailed) return true;
  ReportFileError(st, kOpenErrorMessage, name);
  return false;
}

void CheckClose(Storage& st, const std::string& name) {
  if (st.ioStatus == kStatusOpenFailed) {
    ReportFileError(st, kCloseErrorMessage, name);
  }
}

bool CheckIo(Storage& st, const std::string& name) {
  if (st.ioStatus == kStatusOk) return true;
  ReportFileError(st, kIoErrorMessage, name);
  return false;
}

void ReportFileError(Storage& st, const std::string& message, const std::string& name) {
  st.fatalFlag = true;
  char status[16];
  std::snprintf(status, sizeof status, "%4u", static_cast<unsigned>(st.ioStatus));
  st.console->WriteLine(message + name + status);
  WaitAfterError(st);
}

void ReportCorruptFile(Storage& st, const std::string& name) {
  // Replaces the status of the read that succeeded, so the report shows 30.
  st.ioStatus = kStatusCorrupt;
  ReportFileError(st, kIoErrorMessage, name);
}

void WaitAfterError(Storage& st) {
  st.fatalFlag = true;
  st.console->WriteLine("Notieren Sie die Fehlermeldung");
  // The literal is split because \x81 would otherwise take the following c as another hex digit.
  st.console->Write(
      "und dr\x81"
      "cken Sie RETURN");
  ReadConsoleLine(*st.console, 2);
}

bool LockOrClose(Storage& st, RecordFile& file) {
  const std::string name = file.name;
  LockRecordFile(st, file);
  if (st.ioStatus != kStatusOpenFailed) return true;
  // The report shows the lock's status; the close that follows is no news.
  const uint16_t status = st.ioStatus;
  CloseRecordFile(st, file);
  // Puts 255 back, so CheckOpen reports and returns false whatever status the close left.
  st.ioStatus = status;
  return CheckOpen(st, name);
}

void OpenExisting(Storage& st, RecordFile& file, const std::string& name, uint16_t recordSize) {
  OpenRecordFile(st, file, name, recordSize);
  CheckOpen(st, name);
}

bool FileExists(Storage& st, const std::string& name) { return st.fs->Exists(name); }

bool FileSizeOf(Storage& st, const std::string& name, uint64_t& size) {
  if (st.fs->SizeOf(name, size)) return true;
  st.console->WriteLine("ERROR WHEN COMPUTING FILE SIZE");
  return false;
}

int16_t LastRecordNumber(Storage& st, const std::string& name) {
  uint64_t size = 0;
  if (!FileSizeOf(st, name, size)) return -1;
  // 129 bytes round up to 2 records, so the last number is 1.
  const uint64_t records = (size + kStreamRecordSize - 1) / kStreamRecordSize;
  // Capping first keeps the result within kMaxRecordNumber; 0 records wrap below zero and the cast
  // gives -1, as for a failed size.
  return static_cast<int16_t>(std::min<uint64_t>(records, kMaxRecordNumber + 1) - 1);
}

}  // namespace qx
