// The suite around the search program, as far as a hand-over needs it: the
// runner starts qxsuche in the database directory and, after each run, does
// what QX1.BAT names. "QXMENY" ends the session; a known hand-over program
// opens the work file in the user's editor and the search program starts
// again, which stores the edited text. Nothing of QX1.BAT reaches a shell:
// the program name is only looked up in a table, the work file only used as
// a name inside the database directory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qxsuite {

struct SuiteOptions {
  std::string directory = ".";      // the database directory: the current drive
  std::string program;              // the search program
  std::vector<std::string> editor;  // the editor's command words; the file goes behind them
};

// $VISUAL, else $EDITOR, else vi, split into words at blanks.
std::vector<std::string> EditorCommand(const char* visual, const char* editor);

// Runs the session. 0 once QX1.BAT names the main menu; 1, with a message on
// err, when the search program cannot be started or ends with a status
// other than 0, leaves no QX1.BAT or one that is no regular file or names no
// known program and a plain work file, or when the edited work file cannot
// be put in place (the document then stays handed over).
int RunSuite(const SuiteOptions& options, std::ostream& err);

}  // namespace qxsuite
