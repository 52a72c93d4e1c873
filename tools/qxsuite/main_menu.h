// The suite's main menu, where a run of the search program returns by
// BEENDEN: the programs of the suite by number, each run to its end and its
// outcome told in one line before the menu is shown again. 1 is the search
// session; 2 to 5 run the database tool on the database directory, a file
// name that is asked for going to it as one argument of its own; 0 and the
// end of the input end the session.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qxsuite/child_program.h"
#include "qxsuite/runner_console.h"

namespace qxsuite {

struct MenuPrograms {
  // Runs the search session; the words of its outcome ("fehlerfrei beendet").
  std::function<std::string()> search;
  // Runs the database tool with these arguments ("check", DIR) and waits for it.
  std::function<ProgramEnd(const std::vector<std::string>& arguments)> tool;
};

using Arguments = std::vector<std::string>;

// One line of the menu: its number, name and description (code page 437),
// and for an entry of the database tool the question for a file name, if
// it asks one, and the tool's arguments for the database directory and
// that name.
struct MenuEntry {
  char number;
  const char* name;
  const char* what;
  const char* question;  // nullptr: no file name is asked for
  Arguments (*arguments)(const std::string& directory,
                         const std::string& file);  // nullptr: not the tool
};
extern const MenuEntry kMenuEntries[6];

// Shows the menu and runs what is chosen, until 0 or the end of the input:
// then true. False as soon as the output has failed.
bool RunMainMenu(RunnerConsole& console, const std::string& directory,
                 const MenuPrograms& programs);

// A typed file name as the tool's argument: without the blanks around it,
// and with "./" before one that begins with "-", which the tool would take
// for an option. Empty when nothing but blanks was typed.
std::string FileArgument(const std::string& typed);

}  // namespace qxsuite
