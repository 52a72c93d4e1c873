/*
 * Clears the screen and writes a fixed table of lines to the console. The command handler is a
 * thin wrapper around the function that start-up calls directly. Umlauts stand in the table as
 * single bytes, and a literal is split after \x81 where a "c" follows, since the compiler would
 * otherwise read that letter as one more hex digit.
 */
#include "run/help_screen.h"

#include <string_view>

#include "run/command_handlers.h"
#include "storage/system_record.h"

namespace qx {
namespace {

// Descriptions begin in column 21. The two lines of blanks between ZEIGEN
// and ABSPeichern are written as blanks, not as empty lines.
constexpr std::string_view kHelpLines[] = {
    "Die folgende Befehle stehen zur Verf\x81gung:",
    "",
    "Befehl      Wert    Funktion",
    "",
    "",
    "FINDEN      Wort    Sucht nach allen Dokumenten,die <Wort> enthalten",
    "ODER        Wort    Schon selektierte Dokumente + andere, die <Wort> enthalten",
    "UND         Wort    Schon selektierte Dokumente, die auch <Wort> enthalten",
    "NICHT       Wort    Schon selektierte Dokumente, die <Wort> nicht enthalten",
    "TITEL     (Zeilen)  Titel (und Text) der selektierten Dokumenten zeigen",
    "ZEIGEN      (Nr)    Darstellen von sel. (spez.) Dokumenten",
    "                                                      ",
    "                                                       ",
    "ABSPeichern (Nr)    Speichern von sel. (spez.) Dokumenten",
    "GESCHichte          Zeigt die Suchbefehle und Ergebnisse",
    "ENTfernen   (n)     Geht um (n) Suchstufen zur\x81"
    "ck (RET=1)",
    "INDEX      (Wort)   Zeigt die Schl\x81sselw\x94rter ab <Wort>",
    "SYNonyme    EIN     Synonym-Suche aktivieren",
    "SYNonyme    AUS     Synonym-Suche ausschalten",
    "BEENDEN             R\x81"
    "ckkehr in den Hauptverteiler",
    "HILFE               Zeigt dieses Bild",
    "",
};

}  // namespace

// Nothing here can refuse the command, so the outcome is fixed.
HandlerOutcome HandleHelp(Run& run) {
  ShowHelp(run);
  return HandlerOutcome::kDone;
}

void ShowHelp(Run& run) {
  // The clearing text comes from the system record, which must be loaded before the help is shown.
  SendTerminalText(run.storage, run.system.screenClearText);
  for (const std::string_view line : kHelpLines) run.console().WriteLine(line);
}

}  // namespace qx
