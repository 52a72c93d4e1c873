// Limits of the host in whole runs: a write past the file-size limit is a
// failed write with its report, never the end of the process by a signal;
// output that standard output does not take (a full device, a closed
// descriptor) is told on standard error and ends the run with status 1, and
// no file of the database takes the place of a closed standard descriptor.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/database_fixture.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string kOutputFailed = "qxsuche: Fehler beim Schreiben der Ausgabe: ";

DatabaseOptions Documents() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;  // "ver" stays lower case
  o.documents = {{5, "FUENF\r\n" + std::string(10000, 'f') + "\r\n"}, {6, "SECHS\r\n"}};
  return o;
}

TEST(HostLimitsRun, AWritePastTheFileSizeLimitIsAFailedWrite) {
  struct Case {
    const char* name;
    bool afterHandOver;  // the start stores a returned text
    std::string input;
    std::string report;
  };
  for (const Case& c : {Case{"the work file of a long document", false, "ver 5\n\n",
                             "Schreib/Lesefehler auf Datei: B:WORK0.TXT 101\n"},
                        Case{"a returned text appended behind the limit", true, "\n\n",
                             "Schreib/Lesefehler auf Datei: B:TERM.QX0 101\n"}}) {
    SCOPED_TRACE(c.name);
    DatabaseOptions o = Documents();
    if (c.afterHandOver) o.slots[0] = {6, 0, 2};
    Files files = MinimalDatabase(o);
    if (c.afterHandOver) {
      // TERM.QX0 is appended to behind record 40, past the limit.
      PutLE16At(files["B/ACCESS.QX0"], 2, 40);
      files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}}, 4);
      files["B/DUMMY1.QX0"] = std::string(5 * 256, '\0');
      files["B/WORK0.TXT"] = FilledRecords("SECHS NEU\r\n");
    }
    TranscriptCase t;
    t.files = files;
    t.input = c.input;
    t.fileSizeLimit = 8192;
    const TranscriptResult r = RunTranscript(t);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.output.find(Utf8(c.report + kWait)), std::string::npos) << r.output;
    ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
    for (const std::string& f : r.Files()) EXPECT_FALSE(f.ends_with("$")) << f;
    if (c.afterHandOver) {
      ExpectFileBytes(r, "B/BOOL.QX0", files.at("B/BOOL.QX0"));
      ExpectFileBytes(r, "B/WORK0.TXT", files.at("B/WORK0.TXT"));
    } else {
      EXPECT_FALSE(r.Exists("B/WORK0.TXT"));
      EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    }
  }
}

TEST(HostLimitsRun, OutputThatStandardOutputDoesNotTakeIsToldAndEndsWithStatusOne) {
  struct Case {
    const char* name;
    std::string device;  // empty: standard output closed
    std::vector<std::string> arguments;
  };
  for (const Case& c : {Case{"a full device", "/dev/full", {}}, Case{"closed", "", {}},
                        Case{"--version on a full device", "/dev/full", {"--version"}}}) {
    SCOPED_TRACE(c.name);
    const Files files = MinimalDatabase(Documents());
    TranscriptCase t;
    t.files = files;
    t.input = "FINDEN DOKUMENT\nBEENDEN\n";
    t.standardOutput = c.device;
    if (c.device.empty()) t.closedDescriptors = {1};
    t.arguments = c.arguments;
    const TranscriptResult r = RunTranscript(t);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(r.errorOutput.starts_with(kOutputFailed)) << r.errorOutput;
    EXPECT_EQ(r.errorOutput.find('\n'), r.errorOutput.size() - 1) << "one line";
    // The database is as it was; only the run's own QX1.BAT is new.
    for (const auto& [rel, bytes] : files) ExpectFileBytes(r, rel, bytes);
    std::vector<std::string> left;
    for (const auto& [rel, bytes] : files) left.push_back(rel);
    if (c.arguments.empty()) {
      // A run: it made DUMMY1.QX0 and its batch file.
      left.push_back("B/DUMMY1.QX0");
      left.push_back("QX1.BAT");
      ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(r.Files(), left);
  }
}

// A closed standard input is an input that has ended, and no file of the
// database is read in its place.
TEST(HostLimitsRun, AClosedStandardInputIsAnEndedInput) {
  const Files files = MinimalDatabase(Documents());
  TranscriptCase t;
  t.files = files;
  t.closedDescriptors = {0};
  const TranscriptResult r = RunTranscript(t);
  EXPECT_TRUE(SameText(Utf8(kBanner + kHelp + kPrompt), r.output));
  EXPECT_EQ(r.exitStatus, 0);
  for (const auto& [rel, bytes] : files) ExpectFileBytes(r, rel, bytes);
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
}

}  // namespace
}  // namespace qxtest
