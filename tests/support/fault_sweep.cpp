#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <sstream>

#include "run/program_frame.h"
#include "support/dialogue_texts.h"
#include "support/run_bench.h"

namespace qxtest {
namespace {

const std::string kMenuBatchBytes = "QXMENY\r\nQX0\r\n";
const std::string kHistory = "B/BOOL.QX0";

struct Operation {
  std::string op;
  std::string name;
};

Operation Parse(const std::string& line) {
  std::istringstream in(line);
  std::string number;
  Operation o;
  in >> number >> o.op >> o.name;
  return o;
}

bool CanFail(const Operation& o) { return o.op != "exists"; }
bool Opens(const Operation& o) { return o.op == "open" || o.op == "create"; }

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
std::string ReportOf(const Operation& failed) {
  if (failed.name == "QXSYS.COM") {
    return failed.op == "close" ? "" : "Schreib/Lesefehler auf Datei: QXSYS.COM\n";
  }
  if (failed.op == "size") return "ERROR WHEN COMPUTING FILE SIZE\n";
  std::string message = "Fehler bei Dateiabschluss: ";
  int status = 255;
  if (Opens(failed) || failed.op == "lock") {  // a held lock is a failed open
    message =
        "Fehler beim \x99"
        "ffnen der Datei: ";
  } else if (failed.op == "read") {
    message = "Schreib/Lesefehler auf Datei: ";
    status = 100;
  } else if (failed.op == "write") {
    message = "Schreib/Lesefehler auf Datei: ";
    status = 101;
  }
  return message + failed.name + Status4(status) + "\n" + kWait;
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
    } else if (o.op != "exists" && o.op != "size") {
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

// The data files the dialogue does not change are as they were laid out, and
// no file is left that neither the layout nor a clean run has.
void ExpectFilesKept(const FaultDialogue& d, const SweepRun& clean, const SweepRun& r) {
  for (const auto& [rel, bytes] : d.files) {
    if (rel == kHistory || d.mayChange.count(rel)) continue;
    const auto it = r.files.find(rel);
    ASSERT_NE(it, r.files.end()) << rel << " is gone";
    EXPECT_TRUE(it->second == bytes) << rel << " changed";
  }
  for (const auto& [rel, bytes] : r.files) {
    if (rel == kHistory) continue;  // the history rules are checked apart
    EXPECT_TRUE(d.files.count(rel) || clean.files.count(rel)) << rel << " should not exist";
  }
}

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

void CheckOnce(const FaultDialogue& d, const SweepRun& clean, size_t index, const SweepRun& r) {
  const Operation failed = Parse(clean.log[index]);
  ASSERT_GT(r.log.size(), index);
  EXPECT_EQ(r.log[index], clean.log[index]) << "the same operations up to the failed one";
  ExpectOnlyOpenedFilesTouched(r.log, index);
  ExpectFilesKept(d, clean, r);

  const std::string report =
      IsControlRecordRead(clean.log, index) ? std::string() : ReportOf(failed);
  if (report.empty()) {
    EXPECT_EQ(r.output, clean.output);
    EXPECT_EQ(r.exitStatus, clean.exitStatus);
    EXPECT_EQ(r.files.count("QX1.BAT") ? r.files.at("QX1.BAT") : "", kMenuBatchBytes);
    return;
  }
  const size_t at = r.output.find(report);
  EXPECT_NE(at, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(report, at + 1), std::string::npos) << "reported once";
  if (failed.op == "size") return;  // not fatal by itself; the command decides what follows
  EXPECT_EQ(r.exitStatus, 1);
  // The history file goes at the close, unless deleting it failed; one left
  // by an earlier run stays when this run never opened it, and one whose
  // lock another run holds is that run's.
  const bool historyOpened = OpenedHistory(r.log, index);
  EXPECT_EQ(r.files.count(kHistory) == 1, failed.op == "delete" || failed.op == "lock" ||
                                              (d.files.count(kHistory) && !historyOpened));
  const std::string batch = r.files.count("QX1.BAT") ? r.files.at("QX1.BAT") : "";
  if (failed.name != "QX1.BAT") {
    EXPECT_EQ(batch, kMenuBatchBytes);
  } else if (failed.op == "create") {
    EXPECT_FALSE(r.files.count("QX1.BAT"));
  } else if (failed.op == "write") {
    EXPECT_TRUE(kMenuBatchBytes.starts_with(batch));
    EXPECT_NE(batch, kMenuBatchBytes);
  }
}

void CheckLater(const FaultDialogue& d, const SweepRun& clean, size_t index, const SweepRun& r) {
  ASSERT_GT(r.log.size(), index);
  EXPECT_EQ(r.log[index], clean.log[index]);
  ExpectOnlyOpenedFilesTouched(r.log, index);
  ExpectFilesKept(d, clean, r);
  EXPECT_EQ(r.exitStatus, 1);
  // The first report is the failed operation's.
  const Operation failed = Parse(clean.log[index]);
  if (failed.op == "write") {
    EXPECT_NE(r.output.find("Schreib/Lesefehler auf Datei: " + failed.name), std::string::npos)
        << r.output;
  }
}

}  // namespace

SweepRun RunDialogue(const FaultDialogue& d, const std::string& faultPlan) {
  RunBench b(d.typed);
  b.Lay(d.files);
  b.InjectFaults(faultPlan);
  SweepRun r;
  r.exitStatus = qx::RunProgram(b.run);
  r.output = b.console.Output();
  r.log = b.faults->Log();
  for (const std::string& rel : b.dir.Files()) r.files[rel] = b.dir.Read(rel);
  return r;
}

int SweepDialogue(const FaultDialogue& d, SweepMode mode) {
  SCOPED_TRACE(d.name);
  const SweepRun clean = RunDialogue(d, "");
  EXPECT_EQ(clean.exitStatus, 0) << clean.output;
  int cases = 0;
  for (size_t i = 0; i < clean.log.size(); ++i) {
    const Operation o = Parse(clean.log[i]);
    if (!CanFail(o)) continue;
    if (mode == SweepMode::kDiskFull && o.op != "write") continue;
    SCOPED_TRACE(clean.log[i]);
    ++cases;
    switch (mode) {
      case SweepMode::kOnce:
        CheckOnce(d, clean, i,
                  RunDialogue(d, "fail any #" + std::to_string(Ordinal(clean.log, i))));
        break;
      case SweepMode::kFromNthOn:
        CheckLater(
            d, clean, i,
            RunDialogue(d, "fail any #" + std::to_string(Ordinal(clean.log, i)) + " always"));
        break;
      case SweepMode::kDiskFull:
        CheckLater(d, clean, i,
                   RunDialogue(d, "diskfull " + std::to_string(WritesBefore(clean.log, i))));
        break;
    }
  }
  return cases;
}

}  // namespace qxtest
