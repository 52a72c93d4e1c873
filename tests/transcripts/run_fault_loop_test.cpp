// Every file operation of scripted dialogues failing in turn: once, from the
// n-th on, and with the disk full from a write on. The sweep runs in-process
// (tests/support/fault_sweep.h); a sample of the same failures runs as real
// processes, where an ending by signal or timeout would show.
#include <gtest/gtest.h>

#include "support/fault_sweep.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"
#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

// A database that a later run finds with DUMMY1.QX0 and a history file whose
// state is not a hand-over.
Files LaterRun() {
  Files later = BuiltDatabase();
  later["B/DUMMY1.QX0"] = std::string(1280, '\0');
  std::string history(1024, '\0');
  history[2] = 1;
  later["B/BOOL.QX0"] = history;
  return later;
}

// Searches meet a tree of three levels, continuation blocks, a synonym
// group and more keys than a page of INDEX shows.
Files SearchDatabase() {
  std::vector<std::vector<std::string>> keys(30);
  for (size_t i = 0; i < keys.size(); ++i) {
    keys[i] = {"TEXT", "WORT" + std::to_string(10 + i)};
  }
  keys[0].push_back("HAUS");
  keys[1].push_back("GEB\u00c4UDE");
  keys[2].push_back("HEIM");
  return BuiltSearchDatabase(keys, {50, 2, true}, {{"HAUS", "GEB\u00c4UDE", "HEIM", "WOHNSTATT"}});
}

// A run after "ver" that carries a selection of the three documents, the
// current step behind a FINDEN, and a change register whose entry for 6
// names a replacement text.
Files CarriedSelection(qxdb::Profile profile = qxdb::Profile::kReader) {
  Files files = BuiltDatabase(profile);
  files["B/BOOL.QX0"] = CarriedHistory({{1, "HAUS", {5, 7}}, {4, "SEE", {5, 6, 7}}});
  files["B/TERM.QX0"] += TextRecord(1, 0, 6, "NEU\r\nneu\r\n");
  std::string& access = files["B/ACCESS.QX0"];
  PutLE16At(access, 0, 1);  // entryCount
  PutLE16At(access, 2, 1);  // lastTermRecord
  access += LE16(6) + LE16(1) + LE16(1) + "CU" + std::string(504, '\0');
  return files;
}

const std::string kLoeschen = "l\x94schen";

// The dialogues of the sweep; every command joins with a row of its own.
std::vector<FaultDialogue> Dialogues() {
  return {
      {"first run, BEENDEN", BuiltDatabase(), {"BEENDEN"}, {}},
      {"later run, BEENDEN", LaterRun(), {"BEENDEN"}, {}},
      {"HILFE", BuiltDatabase(), {"HILFE", "BEENDEN"}, {}},
      {"FINDEN, UND, NICHT, ODER with synonyms",
       SearchDatabase(),
       {"SYN EIN", "FINDEN WOHNSTATT", "ODER TEXT", "UND W*", "NICHT HEIM", "BEENDEN"},
       {}},
      {"INDEX", SearchDatabase(), {"INDEX", "N", "INDEX WORT3*", "J", "BEENDEN"}, {}},
      {"ZEIGEN, TITEL", CarriedSelection(), {"ZEIGEN", "TITEL", "TITEL 1", "BEENDEN"}, {}},
      {"z", BuiltDatabase(), {"ZEIGEN 6", "ZEIGEN 4", "ZEIGEN X", "BEENDEN"}, {}},
      {"GESCH, ENT", CarriedSelection(), {"GESCH", "ENT", "GESCH", "ENT 5", "BEENDEN"}, {}},
      {"l\x94schen, l",
       CarriedSelection(qxdb::Profile::kEditor),
       {kLoeschen, "J", kLoeschen + " 6", "J", kLoeschen + " 3", "J", "BEENDEN"},
       {"B/ACCESS.QX0"}},
  };
}

TEST(RunFaultLoop, EachOperationFailingOnce) {
  for (const FaultDialogue& d : Dialogues()) EXPECT_GT(SweepDialogue(d, SweepMode::kOnce), 0);
}

TEST(RunFaultLoop, EveryOperationFailingFromTheNthOn) {
  for (const FaultDialogue& d : Dialogues()) {
    EXPECT_GT(SweepDialogue(d, SweepMode::kFromNthOn), 0);
  }
}

TEST(RunFaultLoop, DiskFullFromEachWriteOn) {
  for (const FaultDialogue& d : Dialogues()) EXPECT_GT(SweepDialogue(d, SweepMode::kDiskFull), 0);
}

// The first, a middle and the last failable operation of a first run, as
// processes of the test build: each ends on its own with status 1 and the
// same console text as the in-process run.
TEST(RunFaultLoop, ProcessesEndOnTheirOwnLikeTheInProcessRuns) {
  const FaultDialogue d{"first run, BEENDEN", BuiltDatabase(), {"BEENDEN"}, {}};
  TranscriptCase c;
  c.files = d.files;
  c.input = "BEENDEN\n";
  c.wantFaultLog = true;
  const TranscriptResult clean = RunTranscript(c);
  ASSERT_EQ(clean.exitStatus, 0);
  size_t failable = 0;  // existence queries never fail
  for (const std::string& line : clean.faultLog)
    failable += line.find(" exists ") == std::string::npos;
  for (const size_t n : {size_t{1}, failable / 2, failable}) {
    SCOPED_TRACE(n);
    c.faultPlan = "fail any #" + std::to_string(n) + " always";
    const TranscriptResult r = RunTranscript(c);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, 1);
    const SweepRun inProcess = RunDialogue(d, c.faultPlan);
    EXPECT_EQ(r.output, Utf8(inProcess.output));
  }
}

}  // namespace
}  // namespace qxtest
