#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "platform/forwarding_file_system.h"
#include "run/program_frame.h"
#include "storage/command_codes.h"
#include "storage/file_checks.h"
#include "support/dialogue_texts.h"
#include "support/run_bench.h"
#include "support/transcript.h"

namespace qxtest {
namespace {

const std::string kMenuBatchBytes = "QXMENY\r\nQX0\r\n";
const std::string kHistory = "B/BOOL.QX0";

struct Operation {
  std::string op;
  std::string name;
  std::string target;  // the new name of a rename
};

Operation Parse(const std::string& line) {
  std::istringstream in(line);
  std::string number;
  Operation o;
  in >> number >> o.op >> o.name >> o.target;
  return o;
}

bool CanFail(const Operation& o) { return o.op != "exists"; }
bool Opens(const Operation& o) { return o.op == "open" || o.op == "create"; }
// Directory changes and look-ups by name need no open file.
bool ByName(const Operation& o) {
  return o.op == "exists" || o.op == "size" || o.op == "rename" || o.op == "remove";
}
bool Removes(const Operation& o) { return o.op == "delete" || o.op == "remove"; }

// "B:WORK0.TXT" lies at "B/WORK0.TXT", "QX1.BAT" at "QX1.BAT".
std::string PathOf(const std::string& dosName) {
  if (dosName.size() > 2 && dosName[1] == ':')
    return dosName.substr(0, 1) + "/" + dosName.substr(2);
  return dosName;
}

std::string Reported(const FaultDialogue& d, const std::string& name) {
  const auto it = d.reportedAs.find(name);
  return it == d.reportedAs.end() ? name : it->second;
}

// The index of the clean run's nth operation "OP NAME" (or "rename OLD NEW").
size_t IndexOf(const std::vector<std::string>& log, const std::string& operation, int nth) {
  int seen = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].substr(log[i].find(' ') + 1) == operation && ++seen == nth) return i;
  }
  ADD_FAILURE() << "the clean run has no operation " << operation << " #" << nth;
  return log.size();
}

size_t LastIndexOf(const std::vector<std::string>& log, const std::string& operation) {
  size_t last = log.size();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].substr(log[i].find(' ') + 1) == operation) last = i;
  }
  return last;
}

// The first operation at or after `from`; log.size() when there is none.
size_t NextIndexOf(const std::vector<std::string>& log, const std::string& operation, size_t from) {
  for (size_t i = from; i < log.size(); ++i) {
    if (log[i].substr(log[i].find(' ') + 1) == operation) return i;
  }
  return log.size();
}

// Whether a history file laid out for the run carries a hand-over whose
// returned text the run's start-up is to store.
bool CarriesHandOver(const FaultDialogue& d) {
  const auto it = d.files.find(kHistory);
  return it != d.files.end() && it->second.size() >= 512 &&
         (it->second[2] == qx::kCmdVer || it->second[2] == qx::kCmdV);
}

// The last operation of the clean run's storing of a returned text: the
// removal of the work file once it is stored, or the look for it.
size_t StoreEnds(const std::vector<std::string>& log) {
  const size_t removed = NextIndexOf(log, "remove B:WORK0.TXT", 0);
  return removed < log.size() ? removed : NextIndexOf(log, "exists B:WORK0.TXT", 0);
}

// The read of the control record at start-up: an unreadable one only makes
// the history file start anew.
bool IsControlRecordRead(const std::vector<std::string>& log, size_t index) {
  const Operation o = Parse(log[index]);
  return o.op == "read" && o.name == "B:BOOL.QX0" && index > 1 &&
         Parse(log[index - 1]).op == "lock" && Parse(log[index - 2]).op == "open" &&
         Parse(log[index - 2]).name == "B:BOOL.QX0";
}

std::string Status4(int status) {
  std::string number = std::to_string(status);
  return std::string(4 - number.size(), ' ') + number;
}

// The console lines of the failed operation's report; "" when the failure
// is not reported at all.
std::string ReportOf(const FaultDialogue& d, const Operation& failed, int readStatus = 100) {
  if (failed.name == "QXSYS.COM") {
    return failed.op == "close" ? "" : "Schreib/Lesefehler auf Datei: QXSYS.COM\n";
  }
  if (failed.op == "size") return "ERROR WHEN COMPUTING FILE SIZE\n";
  std::string message = "Fehler bei Dateiabschluss: ";  // also a failed removal
  int status = 255;
  // A file that cannot take its name is one that cannot be created.
  const std::string name = Reported(d, failed.op == "rename" ? failed.target : failed.name);
  if (Opens(failed) || failed.op == "lock" ||
      failed.op == "rename") {  // a held lock is a failed open
    message =
        "Fehler beim \x99"
        "ffnen der Datei: ";
  } else if (failed.op == "read") {
    message = "Schreib/Lesefehler auf Datei: ";
    status = readStatus;
  } else if (failed.op == "write") {
    message = "Schreib/Lesefehler auf Datei: ";
    status = 101;
  }
  return message + name + Status4(status) + "\n" + kWait;
}

// Every operation other than an open, a create or a directory look-up falls
// on a file that an earlier open or create, other than the failed one, has
// opened.
void ExpectOnlyOpenedFilesTouched(const std::vector<std::string>& log, size_t failedIndex) {
  std::set<std::string> opened;
  for (size_t i = 0; i < log.size(); ++i) {
    const Operation o = Parse(log[i]);
    if (Opens(o)) {
      if (i != failedIndex) opened.insert(o.name);
    } else if (!ByName(o)) {
      EXPECT_TRUE(opened.count(o.name)) << log[i];
    }
  }
}

bool OpenedHistory(const std::vector<std::string>& log, size_t failedIndex) {
  for (size_t i = 0; i < log.size(); ++i) {
    const Operation o = Parse(log[i]);
    if (i != failedIndex && o.name == "B:BOOL.QX0" && Opens(o)) return true;
  }
  return false;
}

bool Staged(const FaultDialogue& d, const std::string& rel) {
  for (const FaultStage& stage : d.stages) {
    if (stage.files.count(rel)) return true;
  }
  return false;
}

// The data files the dialogue does not change are as they were laid out, and
// no file is left that neither the layout nor a clean run has, except one
// whose deletion failed (from the failed operation on).
void ExpectFilesKept(const FaultDialogue& d, const SweepRun& clean, const SweepRun& r,
                     size_t failedIndex) {
  for (const auto& [rel, bytes] : d.files) {
    if (rel == kHistory || d.mayChange.count(rel) || Staged(d, rel)) continue;
    const auto it = r.files.find(rel);
    ASSERT_NE(it, r.files.end()) << rel << " is gone";
    EXPECT_TRUE(it->second == bytes) << rel << " changed";
  }
  std::set<std::string> undeleted;
  for (size_t i = failedIndex; i < r.log.size(); ++i) {
    const Operation o = Parse(r.log[i]);
    if (Removes(o)) undeleted.insert(PathOf(o.name));
  }
  for (const auto& [rel, bytes] : r.files) {
    if (rel == kHistory) continue;  // the history rules are checked apart
    EXPECT_TRUE(d.files.count(rel) || clean.files.count(rel) || undeleted.count(rel))
        << rel << " should not exist";
  }
}

// The staged files as a failure at operation failedIndex of the clean run
// leaves them.
void ExpectStagedFiles(const FaultDialogue& d, const SweepRun& clean, size_t failedIndex,
                       const Files& files) {
  std::map<std::string, std::optional<std::string>> expected;
  for (const FaultStage& stage : d.stages) {
    for (const auto& [rel, bytes] : stage.files) {
      const auto laid = d.files.find(rel);
      if (laid != d.files.end()) {
        expected.emplace(rel, laid->second);
      } else {
        expected.emplace(rel, std::nullopt);
      }
    }
  }
  for (const FaultStage& stage : d.stages) {
    if (IndexOf(clean.log, stage.after, stage.nth) >= failedIndex) break;
    for (const auto& [rel, bytes] : stage.files) expected[rel] = bytes;
  }
  for (const auto& [rel, bytes] : expected) {
    const auto it = files.find(rel);
    if (!bytes) {
      EXPECT_EQ(it, files.end()) << rel << " should not exist";
    } else if (it == files.end()) {
      ADD_FAILURE() << rel << " is missing";
    } else {
      EXPECT_TRUE(it->second == *bytes) << rel << " differs from what the failure must leave";
    }
  }
}

// A file left as the clean run had it at one of its moments.
void ExpectStatesOfTheCleanRun(const FaultDialogue& d, const SweepRun& clean, const SweepRun& r) {
  for (const std::string& rel : d.mayChange) {
    const auto states = clean.states.find(rel);
    if (states == clean.states.end()) continue;
    const auto left = r.files.find(rel);
    const std::string bytes = left == r.files.end() ? "" : left->second;
    bool seen = false;
    for (const std::string& state : states->second) seen = seen || state == bytes;
    EXPECT_TRUE(seen) << rel << " is in none of the states the clean run passes through";
  }
}

// Records, for the files a dialogue may change, their bytes after every
// write that reached them.
class StateRecorder : public qx::ForwardingFileSystem {
 public:
  StateRecorder(qx::FileSystem& inner, const TempDir& dir, const std::set<std::string>& watched)
      : ForwardingFileSystem(inner), dir_(dir) {
    for (const std::string& rel : watched) states[rel].push_back(dir.Read(rel));
  }

  uint16_t Open(const std::string& dosName, qx::OpenMode mode, qx::FileHandle& handle) override {
    const uint16_t status = inner_.Open(dosName, mode, handle);
    if (status == qx::kStatusOk) names_[handle] = PathOf(dosName);
    return status;
  }
  uint16_t Write(qx::FileHandle h, uint64_t offset, const uint8_t* data, size_t size) override {
    const uint16_t status = inner_.Write(h, offset, data, size);
    const auto it = names_.find(h);
    if (status == qx::kStatusOk && it != names_.end() && states.count(it->second)) {
      states[it->second].push_back(dir_.Read(it->second));
    }
    return status;
  }
  std::map<std::string, std::vector<std::string>> states;

 private:
  const TempDir& dir_;
  std::map<qx::FileHandle, std::string> names_;
};

int Ordinal(const std::vector<std::string>& log, size_t index) {
  int n = 0;
  for (size_t i = 0; i <= index; ++i) n += CanFail(Parse(log[i])) ? 1 : 0;
  return n;
}

int WritesBefore(const std::vector<std::string>& log, size_t index) {
  int n = 0;
  for (size_t i = 0; i < index; ++i) n += Parse(log[i]).op == "write" ? 1 : 0;
  return n;
}

// fresh: the clean run of the dialogue without its history file, which is
// how a run goes on whose control record cannot be read.
void CheckOnce(const FaultDialogue& d, const SweepRun& clean, const SweepRun& fresh, size_t index,
               const SweepRun& r, int readStatus = 100) {
  const Operation failed = Parse(clean.log[index]);
  ASSERT_GT(r.log.size(), index);
  EXPECT_EQ(r.log[index], clean.log[index]) << "the same operations up to the failed one";
  ExpectOnlyOpenedFilesTouched(r.log, index);
  ExpectFilesKept(d, clean, r, index);
  const auto batchOf = [](const SweepRun& run) {
    return run.files.count("QX1.BAT") ? run.files.at("QX1.BAT") : "";
  };

  const bool controlRecord = IsControlRecordRead(clean.log, index);
  ExpectStatesOfTheCleanRun(d, controlRecord ? fresh : clean, r);
  if (controlRecord) {
    // No report: the run goes on as one that finds no history file.
    EXPECT_EQ(r.output, fresh.output);
    EXPECT_EQ(r.exitStatus, fresh.exitStatus);
    EXPECT_EQ(batchOf(r), batchOf(fresh));
    return;
  }
  const std::string report = ReportOf(d, failed, readStatus);
  if (report.empty()) {
    // Not reported: the run goes on as the clean one.
    EXPECT_EQ(r.output, clean.output);
    EXPECT_EQ(r.exitStatus, clean.exitStatus);
    EXPECT_EQ(batchOf(r), batchOf(clean));
    ExpectStagedFiles(d, clean, clean.log.size(), r.files);
    return;
  }
  ExpectStagedFiles(d, clean, index, r.files);
  size_t at = r.output.find(report);
  if (at == std::string::npos && failed.op == "read" && readStatus == qx::kStatusPastEnd) {
    // A record the structure needs but the file does not hold whole is the
    // corruption report.
    at = r.output.find(ReportOf(d, failed, qx::kStatusCorrupt));
  }
  EXPECT_NE(at, std::string::npos) << r.output;
  if (at != std::string::npos) {
    EXPECT_EQ(r.output.find(r.output.substr(at, report.size()), at + 1), std::string::npos)
        << "reported once";
  }
  if (failed.op == "size") return;  // not fatal by itself; the command decides what follows
  EXPECT_EQ(r.exitStatus, 1);
  // The history file goes at the close, unless deleting it failed; one left
  // by an earlier run stays when this run never opened it, and one whose
  // lock another run holds is that run's. A hand-over keeps it once its slot
  // is written (the write of the change register behind the history's last
  // write), and one that carries a hand-over stays as it was laid out until
  // start-up has stored the returned text.
  const bool historyOpened = OpenedHistory(r.log, index);
  const bool keptByHandOver = clean.files.count(kHistory) &&
                              index > NextIndexOf(clean.log, "write B:ACCESS.QX0",
                                                  LastIndexOf(clean.log, "write B:BOOL.QX0"));
  const bool keptForTheReturn = CarriesHandOver(d) && index <= StoreEnds(clean.log);
  EXPECT_EQ(r.files.count(kHistory) == 1,
            (failed.name == "B:BOOL.QX0" && (failed.op == "delete" || failed.op == "lock")) ||
                (d.files.count(kHistory) && !historyOpened) || keptByHandOver || keptForTheReturn);
  if (keptForTheReturn && r.files.count(kHistory)) {
    EXPECT_TRUE(r.files.at(kHistory) == d.files.at(kHistory)) << "the history as laid out";
  }
  // The run ends with the main menu; a batch file that fails itself is the
  // clean run's as far as it got.
  const std::string batch = batchOf(r);
  if (failed.name != "QX1.BAT") {
    EXPECT_EQ(batch, kMenuBatchBytes);
  } else if (failed.op == "create") {
    EXPECT_FALSE(r.files.count("QX1.BAT"));
  } else if (failed.op == "write") {
    EXPECT_TRUE(batchOf(clean).starts_with(batch));
    EXPECT_NE(batch, batchOf(clean));
  } else if (failed.op == "close") {
    EXPECT_EQ(batch, batchOf(clean));
  }
}

void CheckLater(const FaultDialogue& d, const SweepRun& clean, size_t index, const SweepRun& r) {
  ASSERT_GT(r.log.size(), index);
  EXPECT_EQ(r.log[index], clean.log[index]);
  ExpectOnlyOpenedFilesTouched(r.log, index);
  ExpectFilesKept(d, clean, r, index);
  ExpectStatesOfTheCleanRun(d, clean, r);
  EXPECT_EQ(r.exitStatus, 1);
  // The first report is the failed operation's.
  const Operation failed = Parse(clean.log[index]);
  if (failed.op == "write") {
    EXPECT_NE(r.output.find("Schreib/Lesefehler auf Datei: " + Reported(d, failed.name)),
              std::string::npos)
        << r.output;
  }
}

}  // namespace

SweepRun RunDialogue(const FaultDialogue& d, const std::string& faultPlan) {
  RunBench b(d.typed);
  b.Lay(d.files);
  qx::FaultPlan plan;
  std::string error;
  EXPECT_TRUE(qx::ParseFaultPlan(faultPlan, plan, error)) << error;
  StateRecorder recorder(b.host, b.dir, d.mayChange);
  qx::FaultFileSystem faults(recorder, std::move(plan));
  b.run.storage.fs = &faults;
  SweepRun r;
  r.exitStatus = qx::RunProgram(b.run);
  r.output = b.console.Output();
  r.log = faults.Log();
  for (const std::string& rel : b.dir.Files()) r.files[rel] = b.dir.Read(rel);
  r.states = recorder.states;
  return r;
}

namespace {

// The fault plan of the sweep's case at operation index of the clean run.
std::string PlanOf(const std::vector<std::string>& log, size_t index, SweepMode mode) {
  const std::string nth = "#" + std::to_string(Ordinal(log, index));
  switch (mode) {
    case SweepMode::kOnce:
      return "fail any " + nth;
    case SweepMode::kFromNthOn:
      return "fail any " + nth + " always";
    case SweepMode::kDiskFull:
      return "diskfull " + std::to_string(WritesBefore(log, index));
    case SweepMode::kShortRead:
      return "fail any " + nth + " short";
  }
  return "";
}

// Whether the mode has a case at this operation.
bool HasCase(const FaultDialogue& d, const Operation& o, SweepMode mode) {
  if (!CanFail(o)) return false;
  if (mode == SweepMode::kDiskFull) return o.op == "write";
  if (mode == SweepMode::kShortRead) return o.op == "read" && !d.byteFiles.count(o.name);
  return true;
}

}  // namespace

int SweepDialogue(const FaultDialogue& d, SweepMode mode) {
  SCOPED_TRACE(d.name);
  const SweepRun clean = RunDialogue(d, "");
  EXPECT_EQ(clean.exitStatus, 0) << clean.output;
  EXPECT_EQ(clean.files.count("QX1.BAT") ? clean.files.at("QX1.BAT") : "",
            d.cleanBatch.empty() ? kMenuBatchBytes : d.cleanBatch);
  // A run that ends with a hand-over keeps its history for the next one.
  EXPECT_EQ(clean.files.count(kHistory) == 1, !d.cleanBatch.empty());
  {
    SCOPED_TRACE("the clean run leaves what its last stage says");
    ExpectStagedFiles(d, clean, clean.log.size(), clean.files);
  }
  FaultDialogue withoutHistory = d;
  withoutHistory.files.erase(kHistory);
  const SweepRun fresh = d.files.count(kHistory) ? RunDialogue(withoutHistory, "") : clean;
  int cases = 0;
  for (size_t i = 0; i < clean.log.size(); ++i) {
    if (!HasCase(d, Parse(clean.log[i]), mode)) continue;
    SCOPED_TRACE(clean.log[i]);
    ++cases;
    const SweepRun r = RunDialogue(d, PlanOf(clean.log, i, mode));
    switch (mode) {
      case SweepMode::kOnce:
        CheckOnce(d, clean, fresh, i, r);
        break;
      case SweepMode::kShortRead:
        CheckOnce(d, clean, fresh, i, r, qx::kStatusPastEnd);
        break;
      case SweepMode::kFromNthOn:
      case SweepMode::kDiskFull:
        CheckLater(d, clean, i, r);
        break;
    }
  }
  return cases;
}

int ReplayAsProcesses(const FaultDialogue& d, SweepMode mode, size_t every) {
  SCOPED_TRACE(d.name + " as processes");
  const SweepRun clean = RunDialogue(d, "");
  TranscriptCase c;
  c.files = d.files;
  for (const std::string& line : d.typed) c.input += qx::Cp437ToUtf8(line) + "\n";
  int processes = 0;
  size_t seen = 0;
  for (size_t i = 0; i < clean.log.size(); ++i) {
    if (!HasCase(d, Parse(clean.log[i]), mode) || seen++ % every != 0) continue;
    SCOPED_TRACE(clean.log[i]);
    ++processes;
    c.faultPlan = PlanOf(clean.log, i, mode);
    const TranscriptResult r = RunTranscript(c);
    const SweepRun inProcess = RunDialogue(d, c.faultPlan);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, inProcess.exitStatus) << "-1: ended by a signal";
    EXPECT_EQ(r.output, qx::Cp437ToUtf8(inProcess.output));
    std::vector<std::string> left;
    for (const auto& [rel, bytes] : inProcess.files) {
      left.push_back(rel);
      EXPECT_TRUE(r.File(rel) == bytes) << rel << " differs from the in-process run's";
    }
    EXPECT_EQ(r.Files(), left);
  }
  return processes;
}

}  // namespace qxtest
