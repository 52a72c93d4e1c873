#include "history/history_file.h"

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "run/run.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace hf = histfmt;

bool IsHandOver(uint8_t code) { return code == kCmdVer || code == kCmdV; }

// Creates the file empty and writes a fresh control record as record 0.
void CreateHistoryFile(Run& run, const std::string& name) {
  ResetControlRecord(run);
  CreateRecordFile(run.storage, run.history.file, name, hf::kRecordSize);
  if (!CheckOpen(run.storage, name)) return;
  WriteRecord(run.storage, run.history.file, 0, run.history.control.data());
  CheckIo(run.storage, name);
}

}  // namespace

std::string HistoryFileName(const Run& run) {
  return std::string(1, run.station.dataDrive) + ":BOOL.QX" + run.station.stationSuffix;
}

void OpenHistoryFile(Run& run) {
  Storage& st = run.storage;
  HistoryFile& history = run.history;
  const std::string name = HistoryFileName(run);
  if (!FileExists(st, name)) {
    CreateHistoryFile(run, name);
    return;
  }
  OpenRecordFile(st, history.file, name, hf::kRecordSize);
  if (!CheckOpen(st, name)) return;
  ReadRecord(st, history.file, 0, history.control.data());
  if (st.ioStatus != kStatusOk) {
    // An unreadable control record is no error: the file starts anew.
    CloseAndDeleteRecordFile(st, history.file);
    CreateHistoryFile(run, name);
    return;
  }
  if (!IsHandOver(GetState(run))) {
    // Only a hand-over run leaves anything to continue; the file on disk is
    // not rewritten.
    ResetControlRecord(run);
    return;
  }
  if (GetHistoryCount(run) > hf::kHistoryMax) ReportCorruptHistory(run);
}

void CloseHistoryFile(Run& run) {
  Storage& st = run.storage;
  HistoryFile& history = run.history;
  if (!history.file.open) return;
  const std::string name = history.file.name;
  const uint8_t code = run.command.commandCode;
  if (IsHandOver(code) && !st.fatalFlag) {
    SelectionCursor& cursor = run.cursor;
    SetState(run, code);
    SetHandedOverDocument(run, cursor.document);
    SetResumeRecord(run, cursor.record);
    // The next run continues behind the document handed over.
    cursor.entryOffset = static_cast<uint16_t>(cursor.entryOffset + 2);
    SetResumeOffset(run, cursor.entryOffset);
    WriteRecord(st, history.file, 0, history.control.data());
    CheckIo(st, name);
    CloseRecordFile(st, history.file);
  } else {
    CloseAndDeleteRecordFile(st, history.file);
  }
  CheckClose(st, name);
}

}  // namespace qx
