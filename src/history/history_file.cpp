#include "history/history_file.h"

#include "history/selection_cursor.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace hf = histfmt;

// One run per data drive: every station of this program is station 0, so two
// runs on the same drive would write the same history and work files and
// overwrite each other's change-register entries. The run holds the history
// file's lock from its open to its close; a run that finds it held reports it
// as a failed open of the file and leaves the file to its holder.
//
// The file is only ever created where there is none (a run that finds one
// opens it), so that a run never empties the file that another run has just
// made and locked: of two runs that find no file one makes it, and the
// other's creation fails. A file deleted, or put in place of another, while
// a run waited for its lock leaves that run locking a file that the
// directory no longer names: the lock then fails too.
//
// Creates the file empty and writes a fresh control record as record 0.
void CreateHistoryFile(Storage& st, HistoryFile& history, const std::string& name) {
  ResetControlRecord(history.control);
  CreateNewRecordFile(st, history.file, name, hf::kRecordSize);
  if (!CheckOpen(st, name) || !LockOrClose(st, history.file)) return;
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
  if (!CheckOpen(st, name) || !LockOrClose(st, history.file)) return;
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
  if (GetHistoryCount(history.control) > hf::kHistoryMax) {
    ReportCorruptFile(st, name);
    return;
  }
  history.returnPending = true;
}

bool SaveHandOverState(Storage& st, HistoryFile& history, const SelectionCursor& cursor,
                       uint8_t command) {
  ControlRecord& control = history.control;
  SetState(control, command);
  SetHandedOverDocument(control, cursor.document);
  SetResumeRecord(control, cursor.record);
  // The next run continues behind the document handed over.
  SetResumeOffset(control, OffsetBehind(cursor));
  WriteRecord(st, history.file, 0, control.bytes.data());
  return CheckIo(st, history.file.name);
}

void CloseHistoryFile(Storage& st, HistoryFile& history, uint8_t lastCommand) {
  if (!history.file.open) return;
  const std::string name = history.file.name;
  if ((IsHandOver(lastCommand) && !st.fatalFlag) || history.returnPending) {
    CloseRecordFile(st, history.file);
  } else {
    CloseAndDeleteRecordFile(st, history.file);
  }
  CheckClose(st, name);
}

}  // namespace qx
