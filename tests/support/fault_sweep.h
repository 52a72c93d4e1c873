// The fault sweep: a scripted dialogue runs in-process on a fresh copy of its
// files through the fault file system, once cleanly to count its file
// operations, then once for every operation n with operation n failing (or
// every operation from the n-th on, or the disk filling at it). After each
// run the files, the console and the exit status are checked against the
// uniform rules of file errors: one report of the failed operation, the run
// ended with status 1, the user sent back to the main menu, nothing touched
// that the run never opened, and the data files as the dialogue may leave
// them, and where a dialogue says so, the exact bytes the failure leaves. A
// hand-over dialogue's clean run ends with the hand-over batch and keeps the
// history file; a failure from the history's last write on keeps it too. A
// command joins the sweep by adding a dialogue to a table.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qxtest {

using Files = std::map<std::string, std::string>;  // relative path -> bytes

// What a failure leaves once the clean run's operation `after` (the nth of
// its kind, e.g. "write B:ACCESS.QX0" #2) has been passed: a failure at a
// later operation leaves these files with exactly these bytes, nullopt for a
// file that must not exist. Before the first stage is passed each of them is
// as laid out (or absent when it was not laid out).
struct FaultStage {
  std::string after = {};
  int nth = 1;
  std::map<std::string, std::optional<std::string>> files = {};
};

struct FaultDialogue {
  std::string name = {};
  Files files = {};                     // laid out before the run ("QXSYS.COM", "B/DOC.QX0", ...)
  std::vector<std::string> typed = {};  // console lines, code page 437
  // Data files the dialogue may change; the others stay. A run that fails
  // leaves each of them as the clean run had it at one of its moments: as
  // laid out or after one of the clean run's writes to it.
  std::set<std::string> mayChange = {};
  std::string cleanBatch = {};  // QX1.BAT of the clean run; empty: the main menu's
  // Files whose failures the run reports under another name (a file written
  // under a temporary name is reported under the name it is to take).
  std::map<std::string, std::string> reportedAs = {};
  std::vector<FaultStage> stages = {};  // in the order of their operations
  // Files read byte by byte (the returned work file): there a read that
  // finds nothing is the file's end, so they have no short reads.
  std::set<std::string> byteFiles = {};
};

// One in-process run of the program.
struct SweepRun {
  std::string output;  // code page 437 console text
  int exitStatus = -1;
  std::vector<std::string> log;  // "N op NAME", every file operation
  Files files;                   // every file left in the run's directory
  // Each file of the dialogue's mayChange as laid out and after every write
  // to it, in order.
  std::map<std::string, std::vector<std::string>> states;
};

SweepRun RunDialogue(const FaultDialogue& d, const std::string& faultPlan);

enum class SweepMode {
  kOnce,       // only operation n fails
  kFromNthOn,  // operation n and every later one fail
  kDiskFull,   // the disk is full from write n on
  kShortRead,  // read n delivers half its record and fails with status 1
};

// Sweeps every operation of the dialogue that can fail; each case is checked
// with gtest expectations under a trace naming the dialogue and operation.
// Returns the number of cases run.
int SweepDialogue(const FaultDialogue& d, SweepMode mode);

// Runs every `every`-th case of the sweep (from the first) also as a process
// of the test build, which must end on its own (no signal, no timeout) with
// the in-process run's exit status, console text and files. Returns the
// number of processes run.
int ReplayAsProcesses(const FaultDialogue& d, SweepMode mode, size_t every);

}  // namespace qxtest
