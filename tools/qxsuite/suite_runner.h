// The suite around the search program at a terminal: the runner starts
// qxsuche in the database directory and, after each run, does what QX1.BAT
// names. A known hand-over program opens the work file in the user's editor
// and the search program starts again, which stores the edited text; each
// hand-over is told in a line before the editor runs and after the text is
// stored. "QXMENY" leads to the suite's main menu (qxsuite/main_menu.h), or
// ends the session without it. Nothing of QX1.BAT reaches a shell: the
// program name is only looked up in a table, the work file only used as a
// name inside the database directory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "qxsuite/child_program.h"
#include "qxsuite/runner_console.h"

namespace qxsuite {

struct SuiteOptions {
  std::string directory = ".";      // the database directory: the current drive
  std::string program;              // the search program
  std::string databaseTool;         // qxdb, which the menu's entries 2 to 5 run
  std::vector<std::string> editor;  // the editor's command words; the file goes behind them
  bool menu = true;                 // false: QXMENY ends the session
};

// $VISUAL, else $EDITOR, else vi, split into words at blanks.
std::vector<std::string> EditorCommand(const char* visual, const char* editor);

enum class SessionEnd {
  kMenu,                 // QX1.BAT named the main menu after a run that ended with status 0
  kSearchProgramFailed,  // the search program could not start or did not end with status 0
  kStopped,              // QX1.BAT or the hand-over could not be carried out
};

struct SearchSession {
  SessionEnd end = SessionEnd::kStopped;
  ProgramEnd search;  // the last run of the search program
};

// Runs the search program and each hand-over until QX1.BAT names the main
// menu. Every end but kMenu comes with a message on err: the search program
// cannot be started or ends with a status other than 0, leaves no QX1.BAT
// or one that is no regular file or names no known program and a plain
// work file, or the edited work file cannot be put in place (the document
// then stays handed over).
SearchSession RunSearchSession(const SuiteOptions& options, RunnerConsole& console,
                               std::ostream& err);

// The outcome line's words for a search session.
std::string DescribeSearchSession(const SearchSession& session);

// The whole session: the search session, then, with the menu, the menu
// until its 0 or the end of the input. Without the menu, 0 when the search
// session reached the main menu and 1 otherwise; with it, 0, or 1 when the
// output failed.
int RunSuite(const SuiteOptions& options, RunnerConsole& console, std::ostream& err);

}  // namespace qxsuite
