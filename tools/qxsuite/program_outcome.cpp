/*
 * Puts a program's end into German words, testing started, then exited, then the status, as each
 * counts only if the one before holds. Status 7 gives "beendet (Status 7)".
 */
#include "qxsuite/program_outcome.h"

namespace qxsuite {

std::string DescribeProgramEnd(const ProgramEnd& end) {
  if (!end.started) return "konnte nicht gestartet werden";
  if (!end.exited) return "durch Signal " + std::to_string(end.signal) + " abgebrochen";
  const std::string status = " (Status " + std::to_string(end.status) + ")";
  switch (end.status) {
    case 0:
      return "fehlerfrei beendet";
    case 1:
      return "mit Fehlern beendet" + status;
    case 2:
      return "falsch aufgerufen" + status;
    case 3:
      // Split after \x81, or the hex escape would swallow the "be".
      return "beendet, Datens\x84tze wurden \x81"
             "bersprungen" +
             status;
    default:
      break;
  }
  return "beendet" + status;
}

}  // namespace qxsuite
