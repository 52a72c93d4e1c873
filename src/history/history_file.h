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
  // The file carries a hand-over whose returned text has not been stored
  // yet: it stays as it is on disk, whatever ends the run, until start-up
  // has stored the text, so that a start that fails before that tries again.
  bool returnPending = false;
};

// dataDrive, ":BOOL.QX" and the station suffix, e.g. "B:BOOL.QX0".
std::string HistoryFileName(char dataDrive, char stationSuffix);

// Opens the file left by a hand-over run and keeps its control record, or
// starts with a fresh one; a missing or unreadable file is created anew.
// Failures are reported and set the fatal flag.
void OpenHistoryFile(Storage& st, HistoryFile& history, const std::string& name);

// The hand-over's record of the run (command 5 or 6): state, the document at
// the cursor and the resume position behind it, written as record 0. The
// hand-over writes it before it takes the document's slot in the change
// register, so that a slot is only ever taken with this record in place.
// False when the write failed (reported).
[[nodiscard]] bool SaveHandOverState(Storage& st, HistoryFile& history,
                                     const SelectionCursor& cursor, uint8_t command);

// At the end of the run: after an accepted hand-over (last command 5 or 6, no
// fatal error), and while a returned text is pending, the file is closed and
// kept; otherwise it is deleted. A file that was never opened is left alone.
void CloseHistoryFile(Storage& st, HistoryFile& history, uint8_t lastCommand);

}  // namespace qx
