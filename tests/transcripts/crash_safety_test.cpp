// Crash safety: a session of three runs (a search, a deletion, a save and a
// hand-over; the start that stores the returned text and a second
// hand-over; the start that stores that one) killed by SIGKILL before each
// of its file operations in turn, then started again as a user would. The
// next run starts and ends normally with no document left handed over, the
// database passes the tool's check, and every document reads as its own
// text: the original or, once its edited text has come back, that text;
// never another document's, never half of one, never twice.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "qxdb/check/database_check.h"
#include "support/database_fixture.h"
#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// The files a run left, as the next run's layout.
const std::string kEdited5 = "Haus am See, neu\r\nGeaendert\r\n";
const std::string kEdited7 = "Der Garten, neu\r\n";

struct Stage {
  std::string typed;
  std::string editedWork;  // the work file as the editor leaves it after the run
};

// FINDEN HAUS selects 5 and 7; both are deleted and saved; ver hands over 5.
// The next start stores 5's text and ver hands over 7; the last stores it.
const Stage kStages[] = {
    {"FINDEN HAUS\nl\xc3\xb6schen\nJ\nABSP\n1\nN\nN\nN\nN\nver\n", kEdited5},
    {"ver\n", kEdited7},
    {"BEENDEN\n", ""},
};

TranscriptResult RunSession(const Files& files, const std::string& input,
                            const std::string& plan = "") {
  TranscriptCase c;
  c.files = files;
  c.input = input;
  c.faultPlan = plan;
  c.wantFaultLog = plan.empty();
  c.killedByPlan = !plan.empty();
  return RunTranscript(c);
}

// The display of "z n" for a text of a title and lines.
std::string Shown(int n, const std::string& text) {
  std::string shown = "\n     " + std::to_string(n) + "  ";
  const size_t title = text.find("\r\n");
  shown += text.substr(0, title) + "\n" + std::string(75, '-') + "\n";
  for (size_t at = title + 2; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    shown += text.substr(at, end - at) + "\n";
    at = end + 2;
  }
  return shown;
}

// Runs the checks on the files a killed run left; stage is the run killed.
void ExpectRecovered(const Files& killed, int stage) {
  const TranscriptResult next = RunSession(killed, "BEENDEN\n");
  EXPECT_FALSE(next.timedOut);
  EXPECT_EQ(next.exitStatus, 0) << next.output;
  // The killed run left no hand-over or a whole one, which this start took
  // back: no document stays handed over.
  const std::string access = next.File("B/ACCESS.QX0");
  ASSERT_GE(access.size(), 52u);
  for (size_t slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(access.substr(12 + 5 * slot, 2), std::string(2, '\0')) << "slot " << slot;
  }
  const TranscriptResult check = RunSession(next.LeftFiles(), "z 5\nz 6\nz 7\nBEENDEN\n");
  EXPECT_EQ(check.exitStatus, 0);
  const std::string prompt = Utf8(kPrompt);
  std::vector<std::string> replies;
  for (size_t at = check.output.find(prompt); at != std::string::npos;) {
    const size_t from = at + prompt.size();
    at = check.output.find(prompt, from);
    replies.push_back(check.output.substr(from, at == std::string::npos ? at : at - from));
  }
  ASSERT_GE(replies.size(), 3u) << check.output;
  // A text edited before the kill comes back with the next start at the
  // latest; one edited after it was never edited.
  EXPECT_EQ(replies[0], Shown(5, stage >= 2 ? kEdited5 : "Haus am See\r\nText\r\n"));
  EXPECT_EQ(replies[1], Shown(6, "Bahnhof der Stadt\r\nText\r\n"));
  EXPECT_EQ(replies[2], Shown(7, stage >= 3 ? kEdited7 : "Der Garten\r\nText\r\n"));
  qxdb::CheckSummary summary;
  const qxdb::CheckReport report = qxdb::CheckDatabase(check.dir, summary);
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
}

TEST(CrashSafety, KilledBeforeAnyFileOperationTheNextRunGoesOn) {
  Files files = BuiltDatabase(qxdb::Profile::kEditor);
  int kills = 0;
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE("run " + std::to_string(stage));
    const Stage& s = kStages[stage - 1];
    const TranscriptResult clean = RunSession(files, s.typed);
    ASSERT_EQ(clean.exitStatus, 0) << clean.output;
    int failable = 0;
    for (const std::string& line : clean.faultLog) {
      if (line.find(" exists ") == std::string::npos) ++failable;
    }
    for (int n = 1; n <= failable; ++n) {
      SCOPED_TRACE("killed before operation " + std::to_string(n));
      const TranscriptResult killed =
          RunSession(files, s.typed, "fail any #" + std::to_string(n) + " kill");
      EXPECT_EQ(killed.signal, SIGKILL);
      ExpectRecovered(killed.LeftFiles(), stage);
      ++kills;
    }
    files = clean.LeftFiles();
    if (!s.editedWork.empty()) {
      ASSERT_TRUE(clean.Exists("B/WORK0.TXT"));
      files["B/WORK0.TXT"] = FilledRecords(s.editedWork);
    }
  }
  EXPECT_GT(kills, 100);
  std::printf("crash safety: %d kill points tried\n", kills);
  ExpectRecovered(files, 3);
}

}  // namespace
}  // namespace qxtest
