// The command language in whole runs: keywords and their beginnings, the
// argument forms, values, and the FINDEN-first rule of a fresh run.
#include <gtest/gtest.h>

#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

struct Turn {
  std::string typed;     // UTF-8
  std::string response;  // code page 437, between two prompts
};

void ExpectTurns(qxdb::Profile profile, const std::vector<Turn>& turns) {
  TranscriptCase c;
  c.files = BuiltDatabase(profile);
  std::string expected = kBanner + kHelp;
  for (const Turn& t : turns) {
    c.input += t.typed + "\n";
    expected += kPrompt + t.response;
  }
  c.input += "BEENDEN\n";
  expected += kPrompt;
  const TranscriptResult r = RunTranscript(c);
  EXPECT_TRUE(SameText(Utf8(expected), r.output));
  EXPECT_EQ(r.exitStatus, 0);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
}

const std::string kUnknown = "Unbekannter Befehl\n";
const std::string kFindenFirst = "Der Befehl FINDEN muss zuerst ausgef\x81hrt werden\n";
const std::string kMissing = "Zus\x84tzliche Angabe erforderlich\n";

// Commands that pass every rule but are not handled in this program yet
// answer nothing, like a bare FINDEN.
TEST(RunCommands, KeywordsByTheirBeginnings) {
  ExpectTurns(qxdb::Profile::kEditor, {{"F", ""},
                                       {"FI", ""},
                                       {"FIND", ""},
                                       {"FINDEN", ""},
                                       {"FINDENX", kUnknown},
                                       {"E", kFindenFirst},
                                       {"G", kFindenFirst},
                                       {"S", ""},
                                       {"v", "\n"},
                                       {"l", "\n"},
                                       {"s", "\n"},
                                       {"", "\n"},
                                       {"ve", kFindenFirst},
                                       {"ver", kFindenFirst},
                                       {"löschen", kFindenFirst},
                                       {"z", ""},
                                       {"ABSPEICHERN", kUnknown},
                                       {"GESCHICHTE", kUnknown},
                                       {"ENTFERNEN", kUnknown},
                                       {"SYNONYME", kUnknown},
                                       {"HILFEN", kUnknown},
                                       {"H", kHelp},
                                       {"HILFE FINDEN", kHelp}});
}

TEST(RunCommands, ValuesAndTheFindenFirstRuleInAFreshRun) {
  ExpectTurns(qxdb::Profile::kEditor, {{"FINDEN ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
                                       {"FINDEN BAHN-HOF", ""},
                                       {"FINDEN -", kMissing},
                                       {"UND -", kMissing},
                                       {"UND HAUS", kFindenFirst},
                                       {"NICHT HAUS", kFindenFirst},
                                       {"ODER HAUS", kFindenFirst},
                                       {"ZEIGEN", kFindenFirst},
                                       {"TITEL", kFindenFirst},
                                       {"TITEL 3", kFindenFirst},
                                       {"GESCH", kFindenFirst},
                                       {"ENT", kFindenFirst},
                                       {"ABSP", kFindenFirst},
                                       {"ZEIGEN 17", ""},
                                       {"ABSP 3", ""},
                                       {"INDEX A", ""},
                                       {"SYN EIN", ""},
                                       {"   FINDEN    HAUS   ", ""}});
}

TEST(RunCommands, ReaderProfileTurnsTypedLettersIntoCapitals) {
  // "ver" becomes VER, which names no keyword; "hilfe" becomes HILFE.
  ExpectTurns(qxdb::Profile::kReader,
              {{"ver", kUnknown}, {"v", kUnknown}, {"hilfe", kHelp}, {"zeigen", kFindenFirst}});
}

}  // namespace
}  // namespace qxtest
