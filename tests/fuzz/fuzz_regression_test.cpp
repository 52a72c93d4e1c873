// Every target runs again on the inputs kept under fuzz/regressions/<target>/:
// crafted ones that reach deep (a corrupt index block, a cyclic chain, a bad
// history file, a hostile QXSYS.COM, odd console input, broken sources) and
// each crash, hang or broken rule that fuzzing found and that was fixed. The
// targets judge each run themselves; these tests also show that their
// judgement sees what it must.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_run.h"
#include "fuzz_targets.h"
#include "qxdb/build/database_builder.h"

namespace qxfuzz {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int RunTarget(const Target& target, const std::string& input) {
  return target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(FuzzRegressions, KeptInputsEndTheirRunsNormally) {
  const std::filesystem::path root = std::filesystem::path(QX_SOURCE_DIR) / "fuzz/regressions";
  for (const Target& target : kTargets) {
    const std::filesystem::path dir = root / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir << ": no inputs kept for the target";
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      any = true;
      EXPECT_EQ(RunTarget(target, Read(entry.path())), 0);
    }
    EXPECT_TRUE(any) << dir << " holds no input";
  }
}

TEST(FuzzRegressions, TargetsRunOnTheirBaseInputs) {
  const Files& db = BaseDatabase();
  EXPECT_EQ(FuzzSystemFile(reinterpret_cast<const uint8_t*>(db.at("QXSYS.COM").data()),
                           db.at("QXSYS.COM").size()),
            0);
  const std::string typed = "FINDEN HAUS\nZEIGEN\nN\nBEENDEN\n";
  EXPECT_EQ(FuzzConsoleInput(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()), 0);
  const std::string& index = db.at("B/INV.QX0");
  EXPECT_EQ(FuzzIndexFile(reinterpret_cast<const uint8_t*>(index.data()), index.size()), 0);
  const std::string& documents = db.at("B/DOC.QX0");
  EXPECT_EQ(FuzzDocumentFiles(reinterpret_cast<const uint8_t*>(documents.data()), documents.size()),
            0);
  EXPECT_EQ(FuzzHistoryFile(reinterpret_cast<const uint8_t*>(documents.data()), 600), 0);
  // A run on the base database ends with BEENDEN and exit status 0.
  const RunOutcome plain = RunProgramOn(db, {"HILFE", "BEENDEN"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.reports, 0);
}

// The judgement of a run: only status 0 without a report and status 1 with
// exactly one pass.
TEST(FuzzRegressions, VerdictPassesOnlyAnEndWithItsReports) {
  const struct {
    int status, reports, verdict;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 2, 1}, {2, 0, 1}, {6, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Verdict({c.status, c.reports}), c.verdict) << c.status << " " << c.reports;
  }
}

// The reports are counted as the program writes them, whichever console it
// has; a document's text that reads like a report is none.
TEST(FuzzRegressions, RunsCountTheFatalReportsTheyWrite) {
  Files noDocuments = BaseDatabase();
  noDocuments.erase("B/DOC.QX0");
  const RunOutcome missing = RunProgramOn(noDocuments, {"", "BEENDEN"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.reports, 1);
  const RunOutcome typed = RunProgramOnInput(noDocuments, "\nBEENDEN\n");
  EXPECT_EQ(typed.status, 1);
  EXPECT_EQ(typed.reports, 1);

  Files noSystemFile = BaseDatabase();
  noSystemFile.erase("QXSYS.COM");
  const RunOutcome unreadable = RunProgramOn(noSystemFile, {"BEENDEN"});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.reports, 1);

  qxdb::DatabaseInput in;
  qxdb::SourceDocument d;
  d.title = "Schreib/Lesefehler auf Datei: B:DOC.QX0   1";
  d.lines = {"Notieren Sie die Fehlermeldung",
             "und dr\x81"
             "cken Sie RETURN"};
  d.keywords = {{"Fehler", {}}};
  in.documents.push_back(d);
  qxdb::DatabaseImage image;
  ASSERT_TRUE(qxdb::MakeDatabaseImage(in, image).ok);
  const RunOutcome shown =
      RunProgramOn(qxdb::ImageFiles(image), {"FINDEN FEHLER", "TITEL", "ZEIGEN", "N", "BEENDEN"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.reports, 0);
}

}  // namespace
}  // namespace qxfuzz
