// End-to-end runs of the search program: a case lays out its files in a fresh
// directory (the current drive, with drive letters as subdirectories), types
// its lines into the program and collects what it wrote, its exit status and
// the files it left.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qxtest {

struct TranscriptCase {
  std::map<std::string, std::string> files;  // relative path -> bytes ("QXSYS.COM", "B/DOC.QX0")
  std::function<void(const std::string& dir)> setup;  // optional, after the files
  std::string input;                                  // typed lines, UTF-8, each ended by "\n"
  bool inputThroughPipe = false;  // standard input a pipe, as from another program; else a file
  std::string faultPlan;          // non-empty: the fault build runs with this plan
  bool wantFaultLog = false;      // the fault build logs every file operation
  std::vector<std::string> arguments;    // command-line arguments, normally none
  std::string program;                   // another program of the build ("qxsuite"); empty: qxsuche
  std::vector<std::string> environment;  // "NAME=VALUE" set for the program
  int timeoutSeconds = 30;               // a program still running then is killed
  uint64_t fileSizeLimit = 0;            // non-zero: the program's limit in bytes (ulimit -f)
  std::string standardOutput;  // non-empty: standard output goes there ("/dev/full"), not kept
  std::vector<int> closedDescriptors;  // the program starts with these closed (0, 1, 2)
  bool killedByPlan = false;           // the fault plan kills it: SIGKILL is its expected end
};

struct TranscriptResult {
  std::string output;       // standard output, UTF-8
  std::string errorOutput;  // standard error
  int exitStatus = -1;      // -1 when the program did not exit normally
  int signal = 0;           // the signal that ended it, if one did
  bool timedOut = false;
  std::string dir;                    // the program's working directory
  std::vector<std::string> faultLog;  // "N op NAME", when asked for

  bool Exists(const std::string& rel) const;
  std::string File(const std::string& rel) const;        // "" when missing
  std::vector<std::string> Files() const;                // every file left, sorted relative paths
  std::map<std::string, std::string> LeftFiles() const;  // the same with their bytes

  std::shared_ptr<TempDir> root;  // holds dir and the run's own files; removed with the result
};

// Runs QX_BINARY_DIR/qxsuche (or qxsuche_faults when the case has a fault plan
// or wants the log, or the program the case names). A failure to start or a timeout fails the
// current test.
TranscriptResult RunTranscript(const TranscriptCase& c);

// A case of just these files, this typed input and, when not empty, a fault
// plan.
TranscriptResult RunTranscript(const std::map<std::string, std::string>& files,
                               const std::string& input, const std::string& faultPlan = "");

// Equal texts, or a failure showing the first differing line of each with the
// lines around it, non-printable bytes escaped.
::testing::AssertionResult SameText(const std::string& expected, const std::string& actual);

// The first line of a text, without its "\n".
std::string FirstLine(const std::string& text);

// The file exists with exactly these bytes; else a failure naming the first
// differing offset.
void ExpectFileBytes(const TranscriptResult& result, const std::string& rel,
                     const std::string& bytes);

}  // namespace qxtest
