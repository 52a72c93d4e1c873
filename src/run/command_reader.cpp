/*
 * Repeats prompt, input and keyword match, and leaves the line and its code together in
 * run.command.
 */
#include "run/command_reader.h"

#include "run/command_table.h"
#include "run/keyword_match.h"
#include "storage/line_input.h"

namespace qx {

void ReadCommand(Run& run) {
  Console& console = run.console();
  CommandState& command = run.command;
  for (;;) {
    console.WriteLine("");
    console.Write(std::string("Datenplatte: ") + run.system.dataDrive + ". " + "Befehl eingeben: ");
    command.commandLine = ReadNormalizedLine(console, run.system);
    // Tested before the match: ended input that names no command would otherwise prompt again
    // without end.
    if (console.InputEnded()) {
      // Nobody is left to type BEENDEN: the run ends as if they had.
      command.commandCode = kCmdBeenden;
      return;
    }
    const int match = MatchCommandKeyword(command.commandLine);
    if (match == kNoKeyword) {
      console.WriteLine("Unbekannter Befehl");
    } else if (match == kSeveralKeywords) {
      console.WriteLine("");
    } else {
      // Keyword numbers are the command codes 1 to 20, so the match fits the byte.
      command.commandCode = static_cast<uint8_t>(match);
      return;
    }
  }
}

}  // namespace qx
