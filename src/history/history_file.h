// The search-history file BOOL.QX0 and its control record, held in memory as
// the 512-byte image of record 0 for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "history/control_record.h"
#include "storage/record_file.h"

namespace qx {

struct SelectionCursor;

struct HistoryFile {
  RecordFile file;
  ControlRecord control;
};

// dataDrive, ":BOOL.QX" and the station suffix, e.g. "B:BOOL.QX0".
std::string HistoryFileName(char dataDrive, char stationSuffix);

// Opens the file left by a hand-over run and keeps its control record, or
// starts with a fresh one; a missing or unreadable file is created anew.
// Failures are reported and set the fatal flag.
void OpenHistoryFile(Storage& st, HistoryFile& history, const std::string& name);

// At the end of the run: after an accepted hand-over (last command 5 or 6, no
// fatal error) saves the resume position behind the cursor's document in
// record 0 and keeps the file; otherwise deletes it. A file that was never
// opened is left alone.
void CloseHistoryFile(Storage& st, HistoryFile& history, const SelectionCursor& cursor,
                      uint8_t lastCommand);

}  // namespace qx
