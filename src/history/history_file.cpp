#include "history/history_file.h"

#include "history/selection_cursor.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace hf = histfmt;

// Creates the file empty and writes a fresh control record as record 0.
void CreateHistoryFile(Storage& st, HistoryFile& history, const std::string& name) {
  ResetControlRecord(history.control);
  CreateRecordFile(st, history.file, name, hf::kRecordSize);
  if (!CheckOpen(st, name)) return;
  WriteRecord(st, history.file, 0, history.control.bytes.data());
  CheckIo(st, name);
}

}  // namespace

std::string HistoryFileName(char dataDrive, char stationSuffix) {
  return std::string(1, dataDrive) + ":BOOL.QX" + stationSuffix;
}

void OpenHistoryFile(Storage& st, HistoryFile& history, const std::string& name) {
  if (!FileExists(st, name)) {
    CreateHistoryFile(st, history, name);
    return;
  }
  OpenRecordFile(st, history.file, name, hf::kRecordSize);
  if (!CheckOpen(st, name)) return;
  ReadRecord(st, history.file, 0, history.control.bytes.data());
  if (st.ioStatus != kStatusOk) {
    // An unreadable control record is no error: the file starts anew.
    CloseAndDeleteRecordFile(st, history.file);
    CreateHistoryFile(st, history, name);
    return;
  }
  if (!FollowsHandOver(history.control)) {
    // Only a hand-over run leaves anything to continue; the file on disk is
    // not rewritten.
    ResetControlRecord(history.control);
    return;
  }
  if (GetHistoryCount(history.control) > hf::kHistoryMax) ReportCorruptFile(st, name);
}

void CloseHistoryFile(Storage& st, HistoryFile& history, SelectionCursor& cursor,
                      uint8_t lastCommand) {
  if (!history.file.open) return;
  const std::string name = history.file.name;
  if (IsHandOver(lastCommand) && !st.fatalFlag) {
    ControlRecord& control = history.control;
    SetState(control, lastCommand);
    SetHandedOverDocument(control, cursor.document);
    SetResumeRecord(control, cursor.record);
    // The next run continues behind the document handed over.
    cursor.entryOffset = static_cast<uint16_t>(cursor.entryOffset + 2);
    SetResumeOffset(control, cursor.entryOffset);
    WriteRecord(st, history.file, 0, control.bytes.data());
    CheckIo(st, name);
    CloseRecordFile(st, history.file);
  } else {
    CloseAndDeleteRecordFile(st, history.file);
  }
  CheckClose(st, name);
}

}  // namespace qx
