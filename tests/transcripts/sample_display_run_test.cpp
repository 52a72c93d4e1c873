// The sample database as qxdb builds it, shown by the search program: a
// search for an author's family name finds the reference, ZEIGEN shows its
// labelled lines under the title, and TITEL lists the title, line 1, alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/dialogue_texts.h"
#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

Files SampleDatabase() {
  Files files;
  const std::filesystem::path root = QX_BINARY_DIR "/sample-database";
  for (const char* name : {"QXSYS.COM", "B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0", "B/INV.QX0"}) {
    std::ifstream in(root / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << name;
    files[name] = bytes.str();
  }
  return files;
}

TEST(SampleDisplay, AnAuthorFindsTheReferenceAndZeigenShowsItsLabelledLines) {
  const std::string shown = DialogueAfterStartUp(
      SampleDatabase(), "FINDEN HOFMANN\nZEIGEN\nFINDEN HARTMANN\nTITEL\nBEENDEN\n");
  const std::string expected =
      "\nDatenplatte: B. Befehl eingeben:    HOFMANN (1)\n"
      "1 Dokument(e) erfüllt(en) alle Bedingungen\n"
      "\nDatenplatte: B. Befehl eingeben: \n"
      "   122  Urheberrecht und Kopie in der Bibliothek\n" +
      std::string(75, '-') +
      "\n"
      "Verfasser: Hofmann, Clemens\n"
      "Jahr: 2003\n"
      "Quelle: Recht im Bildungswesen, Jg. 17, S. 45-61\n"
      "Typ: Zeitschriftenartikel\n"
      "Schlagwörter: Recht; Urheberrecht; Autor; Kopie; Bibliothek\n"
      "\n"
      "Der Beitrag erläutert, welche Vervielfältigungen Bibliotheken für ihre\n"
      "Benutzer anfertigen dürfen. Hofmann wägt die Interessen der Autoren gegen den\n"
      "Anspruch auf freien Zugang zum Wissen ab. Zahlreiche Beispiele aus der\n"
      "Auskunftspraxis machen die Rechtslage anschaulich.\n"
      "\nDatenplatte: B. Befehl eingeben:    HARTMANN (1)\n"
      "1 Dokument(e) erfüllt(en) alle Bedingungen\n"
      "\nDatenplatte: B. Befehl eingeben: \n"
      "     5  Die öffentliche Bibliothek im Wandel der Zeit\n"
      "\nDatenplatte: B. Befehl eingeben: ";
  EXPECT_TRUE(SameText(expected, shown));
}

}  // namespace
}  // namespace qxtest
