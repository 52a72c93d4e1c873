// The program's fixed screens and lines as they reach the console, in code
// page 437, for tests that compare whole dialogues.
#pragma once

#include <string>

namespace qxtest {

inline const std::string kBanner =
    "Rodedovureridud HBX     Informationssuche\n"
    "-----------------------------------------\n";
// A hex escape takes in every hex digit behind it, so a literal is split where c follows \x81, as
// in "zur\x81" "ck"; joined, the c would become part of the number. The two blank lines are 54 and
// 55 spaces wide, and a comparison of the whole screen counts them.
inline const std::string kHelp =
    "Die folgende Befehle stehen zur Verf\x81gung:\n\n"
    "Befehl      Wert    Funktion\n\n\n"
    "FINDEN      Wort    Sucht nach allen Dokumenten,die <Wort> enthalten\n"
    "ODER        Wort    Schon selektierte Dokumente + andere, die <Wort> enthalten\n"
    "UND         Wort    Schon selektierte Dokumente, die auch <Wort> enthalten\n"
    "NICHT       Wort    Schon selektierte Dokumente, die <Wort> nicht enthalten\n"
    "TITEL     (Zeilen)  Titel (und Text) der selektierten Dokumenten zeigen\n"
    "ZEIGEN      (Nr)    Darstellen von sel. (spez.) Dokumenten\n" +
    std::string(54, ' ') + "\n" + std::string(55, ' ') + "\n" +
    "ABSPeichern (Nr)    Speichern von sel. (spez.) Dokumenten\n"
    "GESCHichte          Zeigt die Suchbefehle und Ergebnisse\n"
    "ENTfernen   (n)     Geht um (n) Suchstufen zur\x81"
    "ck (RET=1)\n"
    "INDEX      (Wort)   Zeigt die Schl\x81sselw\x94rter ab <Wort>\n"
    "SYNonyme    EIN     Synonym-Suche aktivieren\n"
    "SYNonyme    AUS     Synonym-Suche ausschalten\n"
    "BEENDEN             R\x81"
    "ckkehr in den Hauptverteiler\n"
    "HILFE               Zeigt dieses Bild\n\n";
// Has no line break at its end, so whatever the console shows next continues on this line.
inline const std::string kPrompt = "\nDatenplatte: B. Befehl eingeben: ";
// The fault sweep appends this directly to the status line of a file error report and searches for
// both as one text, so a change here affects those checks too.
inline const std::string kWait =
    "Notieren Sie die Fehlermeldung\nund dr\x81"
    "cken Sie RETURN";

// The questions and lines that more than one level of the tests meets.
inline const std::string kYesNoQuestion = "Antworten Sie dann mit J ";
// Built from kYesNoQuestion, which must stay defined above it to be initialized first.
inline const std::string kPagingQuestion = "Genug gesehen? " + kYesNoQuestion;
inline const std::string kDeletionQuestion =
    "Wollen Sie Dokumente wirklich l\x94schen? " + kYesNoQuestion;
inline const std::string kDeletionNotDoneLine = "L\x94schung nicht durchgef\x81hrt\n";
// The leading line break and the closing blank both count when whole dialogues are compared.
inline const std::string kSaveNumberQuestion =
    "\nNummer der gew\x81nschten Speicherdatei (0-9999) eingeben: ";
inline const std::string kNoMoreDocumentsLine =
    "Keine Dokumente mehr. Das letzte wurde angezeigt\n";

}  // namespace qxtest
