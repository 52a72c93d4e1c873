// Every file operation of scripted dialogues failing in turn: once, from the
// n-th on, and with the disk full from a write on. The sweep runs in-process
// (tests/support/fault_sweep.h); a sample of the same failures runs as real
// processes, where an ending by signal or timeout would show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/database_fixture.h"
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

// The editor's character table keeps "ver" lower case.
Files EditorDatabase() { return BuiltDatabase(qxdb::Profile::kEditor); }

// A database whose last run handed a document over with "ver": the
// selection is documents 5, 6 and 7, resuming at the first.
Files AfterVer() {
  Files files = EditorDatabase();
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6, 7}}});
  return files;
}

// A document's text as the database stores it in its first record.
std::string TextOf(const Files& files, uint16_t document) {
  const std::string text = files.at("B/DOC.QX0").substr(size_t{document} * 256 + 9, 247);
  return text.substr(0, text.find('\x1A'));
}
std::string TitleOf(const Files& files, uint16_t document) {
  const std::string text = TextOf(files, document);
  return text.substr(0, text.find('\r'));
}
// The change register with slot 0 holding a document (0 keeps word and byte).
std::string WithSlot0(std::string access, uint16_t document, uint8_t byte = 2) {
  access.replace(12, 5, LE16(document) + LE16(0) + std::string(1, static_cast<char>(byte)));
  return access;
}

const std::string kHandOverBatch = "QXEDIT B:WORK0.TXT\r\nQX0\r\n";
const std::map<std::string, std::string> kWorkTemp = {{"B:WORK0.TXT$", "B:WORK0.TXT"}};

FaultDialogue SaveIntoANewFile() {
  const Files files = AfterVer();
  const std::string content =
      "Vorwort\r\n\x0C" + TextOf(files, 5) + "\x0C" + TextOf(files, 6) + "\x0C" + TextOf(files, 7);
  return {.name = "ABSP into a new file",
          .files = files,
          .typed = {"ABSP", "1", "J", "N", "N", "J", "Vorwort", "..."},
          .stages = {{.after = "create B:SAVE0001.QX0", .files = {{"B/SAVE0001.QX0", ""}}},
                     {.after = "write B:SAVE0001.QX0",
                      .files = {{"B/SAVE0001.QX0", FilledRecords(content)}}}}};
}

FaultDialogue SaveIntoAnExtendedFile() {
  Files files = AfterVer();
  files["B/SAVE0001.QX0"] = FilledRecords("Alt");
  const auto body = [&](uint16_t d) {
    const std::string text = TextOf(files, d);
    return text.substr(text.find('\n') + 1);
  };
  return {.name = "ABSP into an extended file",
          .files = files,
          .typed = {"ABSP", "1", "J", "N", "J", "N"},
          .stages = {{.after = "write B:SAVE0001.QX0",
                      .files = {{"B/SAVE0001.QX0",
                                 FilledRecords("Alt\r\n" + body(5) + body(6) + body(7))}}}}};
}

FaultDialogue SaveOneDocument() {
  const Files files = EditorDatabase();
  return {.name = "s",
          .files = files,
          .typed = {"ABSP 6", "2", "N", "N", "J", "N"},
          .stages = {{.after = "create B:SAVE0002.QX0", .files = {{"B/SAVE0002.QX0", ""}}},
                     {.after = "write B:SAVE0002.QX0",
                      .files = {{"B/SAVE0002.QX0", FilledRecords(TitleOf(files, 6) + "\r\n")}}}}};
}

// ver and v: the work file exists only whole, from its rename on; the slot
// is taken last, behind the history's record of the hand-over, and only a
// failure after its write leaves it taken (and the history kept).
FaultDialogue HandOver(const std::string& name, const Files& files, const std::string& typed,
                       uint16_t document) {
  return {.name = name,
          .files = files,
          .typed = {typed},
          .cleanBatch = kHandOverBatch,
          .reportedAs = kWorkTemp,
          .stages = {{.after = "rename B:WORK0.TXT$ B:WORK0.TXT",
                      .files = {{"B/WORK0.TXT", FilledRecords(TextOf(files, document))}}},
                     {.after = "write B:ACCESS.QX0",
                      .files = {{"B/ACCESS.QX0", WithSlot0(files.at("B/ACCESS.QX0"), document)}}}}};
}

// The start after a hand-over of document 5 stores its returned text in
// TERM.QX0 record 1. The register passes three states: the last TERM.QX0
// record counted, the entry written, the slot freed; the work file goes last.
FaultDialogue StoreTheReturnedText() {
  Files files = AfterVer();
  const std::string original = files.at("B/ACCESS.QX0");
  files["B/ACCESS.QX0"] = WithSlot0(original, 5);
  files["B/DUMMY1.QX0"] = std::string(5 * 256, '\0');
  files["B/WORK0.TXT"] = FilledRecords("Haus am See, neu\r\n");
  std::string counted = files.at("B/ACCESS.QX0").substr(0, 512);
  PutLE16At(counted, 2, 1);  // lastTermRecord
  std::string entry = counted;
  PutLE16At(entry, 0, 1);  // entryCount
  entry += LE16(5) + LE16(1) + LE16(1) + "CU" + std::string(504, '\0');
  return {.name = "next start stores the returned text",
          .files = files,
          .typed = {"BEENDEN"},
          .mayChange = {"B/TERM.QX0", "B/DUMMY1.QX0"},
          .stages = {{.after = "close B:WORK0.TXT", .files = {{"B/ACCESS.QX0", counted}}},
                     {.after = "write B:ACCESS.QX0", .files = {{"B/ACCESS.QX0", entry}}},
                     {.after = "write B:ACCESS.QX0",
                      .nth = 2,
                      .files = {{"B/ACCESS.QX0", WithSlot0(entry, 0)}}},
                     {.after = "remove B:WORK0.TXT", .files = {{"B/WORK0.TXT", std::nullopt}}}},
          .byteFiles = {"B:WORK0.TXT"}};
}

// The dialogues of the sweep; every command joins with a row of its own.
std::vector<FaultDialogue> Dialogues() {
  return {
      {.name = "first run, BEENDEN", .files = BuiltDatabase(), .typed = {"BEENDEN"}},
      {.name = "later run, BEENDEN", .files = LaterRun(), .typed = {"BEENDEN"}},
      {.name = "HILFE", .files = BuiltDatabase(), .typed = {"HILFE", "BEENDEN"}},
      SaveIntoANewFile(),
      SaveIntoAnExtendedFile(),
      SaveOneDocument(),
      HandOver("ver", AfterVer(), "ver", 5),
      HandOver("v", EditorDatabase(), "ver 7", 7),
      StoreTheReturnedText(),
      {.name = "FINDEN, UND, NICHT, ODER with synonyms",
       .files = SearchDatabase(),
       .typed = {"SYN EIN", "FINDEN WOHNSTATT", "ODER TEXT", "UND W*", "NICHT HEIM", "BEENDEN"}},
      {.name = "INDEX",
       .files = SearchDatabase(),
       .typed = {"INDEX", "N", "INDEX WORT3*", "J", "BEENDEN"}},
      {.name = "ZEIGEN, TITEL",
       .files = CarriedSelection(),
       .typed = {"ZEIGEN", "TITEL", "TITEL 1", "BEENDEN"}},
      {.name = "z",
       .files = BuiltDatabase(),
       .typed = {"ZEIGEN 6", "ZEIGEN 4", "ZEIGEN X", "BEENDEN"}},
      {.name = "GESCH, ENT",
       .files = CarriedSelection(),
       .typed = {"GESCH", "ENT", "GESCH", "ENT 5", "BEENDEN"}},
      {.name = "l\x94schen, l",
       .files = CarriedSelection(qxdb::Profile::kEditor),
       .typed = {kLoeschen, "J", kLoeschen + " 6", "J", kLoeschen + " 3", "J", "BEENDEN"},
       .mayChange = {"B/ACCESS.QX0"}},
  };
}

// make faults sets QX_FAULT_SWEEP=full: every case of every dialogue then
// runs as a process as well, not only a sample.
bool FullSweep() {
  const char* sweep = std::getenv("QX_FAULT_SWEEP");
  return sweep != nullptr && std::string(sweep) == "full";
}

// Sweeps every dialogue in one mode; the figures go to the test's output.
void SweepAll(const char* what, SweepMode mode) {
  size_t operations = 0;
  int cases = 0;
  const std::vector<FaultDialogue> dialogues = Dialogues();
  for (const FaultDialogue& d : dialogues) {
    operations += RunDialogue(d, "").log.size();
    cases += SweepDialogue(d, mode);
  }
  EXPECT_GT(cases, 0);
  std::printf("fault sweep %s: %zu dialogues, %zu operations, %d failures injected\n", what,
              dialogues.size(), operations, cases);
}

TEST(RunFaultLoop, EachOperationFailingOnce) { SweepAll("once", SweepMode::kOnce); }

TEST(RunFaultLoop, EveryOperationFailingFromTheNthOn) {
  SweepAll("from the n-th on", SweepMode::kFromNthOn);
}

TEST(RunFaultLoop, DiskFullFromEachWriteOn) { SweepAll("disk full", SweepMode::kDiskFull); }

TEST(RunFaultLoop, EachReadDeliveringHalfItsRecord) {
  SweepAll("short reads", SweepMode::kShortRead);
}

// The same failures as real processes of the test build, where an ending by
// signal or timeout would show: a sample of each dialogue's cases in every
// run of the tests, all of them with make faults.
TEST(RunFaultLoop, ProcessesEndOnTheirOwnLikeTheInProcessRuns) {
  const size_t every = FullSweep() ? 1 : 16;
  int processes = 0;
  for (const FaultDialogue& d : Dialogues()) {
    for (SweepMode mode : {SweepMode::kOnce, SweepMode::kFromNthOn}) {
      processes += ReplayAsProcesses(d, mode, FullSweep() ? every : every * 4);
    }
    if (FullSweep()) {
      processes += ReplayAsProcesses(d, SweepMode::kDiskFull, every);
      processes += ReplayAsProcesses(d, SweepMode::kShortRead, every);
    }
  }
  std::printf("fault sweep as processes: %d processes\n", processes);
}

}  // namespace
}  // namespace qxtest
