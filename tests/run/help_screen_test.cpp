#include "run/help_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run/run_bench.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

TEST(ShowHelp, ScreenClearTextThenTheTwentyTwoLines) {
  SystemOptions options;
  options.screenClearText = "\x1B[2J";
  RunBench b({}, options);
  qx::ShowHelp(b.run);
  const std::string expected =
      "\x1B[2J"
      "Die folgende Befehle stehen zur Verf\x81gung:\n"
      "\n"
      "Befehl      Wert    Funktion\n"
      "\n"
      "\n"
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
      "HILFE               Zeigt dieses Bild\n"
      "\n";
  EXPECT_TRUE(SameText(expected, b.console.Output()));
  // Every description starts in column 21, right behind a blank.
  std::istringstream lines(b.console.Output().substr(4));
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (number >= 3 && line.size() > 20 && line.find_first_not_of(' ') != std::string::npos) {
      EXPECT_EQ(line[19], ' ') << number;
      EXPECT_NE(line[20], ' ') << number;
    }
  }
  EXPECT_EQ(number, 22);
}

}  // namespace
}  // namespace qxtest
