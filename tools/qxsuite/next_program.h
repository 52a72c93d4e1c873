// What QX1.BAT tells the suite to run next. The first line is read as data,
// never as a command: "QXMENY" ends the session; any other line must be a
// hand-over program from the table of known programs, one blank, and the
// work file in the drive-letter form X:NAME, which lies at X/NAME inside the
// database directory.
#pragma once

#include <string>

namespace qxsuite {

struct NextProgram {
  bool menu = false;     // QXMENY: the session ends
  std::string program;   // the hand-over program, as the table spells it
  std::string workFile;  // relative to the database directory: "B/WORK0.TXT"
};

// Reads QX1.BAT's bytes. False, with a message naming what is wrong, for an
// empty or unknown program name, or a work file name that is not a plain
// name on a drive (a path separator, "..", a blank, a character outside
// letters, digits and "._-$~").
bool ReadNextProgram(const std::string& batch, NextProgram& next, std::string& error);

// The hand-over programs the runner knows; each edits the work file in the
// user's editor.
bool IsKnownHandOverProgram(const std::string& name);

}  // namespace qxsuite
