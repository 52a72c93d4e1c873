// qxdb build of MEDLINE and Web of Science exports, by extension, by
// content and by --format: the summary, the keys, and a search of them in
// the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/qxdb/built_files.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"
#include "tools/qxdb/sources/tagged_fixture.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::RunScript;
using testing::ScratchDirectory;
using testing::WriteText;

std::string Text(const ScratchDirectory& tmp, const std::string& file) {
  const std::vector<uint8_t> b = ReadBytes(tmp / file);
  return std::string(b.begin(), b.end());
}

// The replies of the search program to FINDEN of each key, in one run.
std::string Search(const ScratchDirectory& tmp, const std::vector<std::string>& keys) {
  std::string input;
  for (const std::string& k : keys) input += "FINDEN " + k + "\\n";
  EXPECT_EQ(RunScript("cd db && printf '" + input + "BEENDEN\\n' | $QXSUCHE >../run.out\n", tmp),
            0);
  return Text(tmp, "run.out");
}

TEST(TaggedBuild, EachExportGivesADatabaseTheProgramSearches) {
  const struct {
    const char* fixture;
    const char* file;  // as the user names it
    const char* options;
    const char* summary;  // "N references from 1 file, ..."; with records skipped, status 3
    std::vector<std::string> found;  // keys (keywords, authors), each in one document
  } cases[] = {
      // clang-format off
      {"pubmed.nbib",   "pubmed.nbib",    "",  "2 references, 0 skipped, 0 without",
       {"ZEBRAFISH", "PHYSIOPATHOLOGY", "MICROBIOME", "OKONKWO"}},
      {"pubmed.nbib",   "pubmed-set.txt", "",  "2 references, 0 skipped, 0 without",
       {"HIPPOCAMPUS"}},
      {"eric.medline",  "eric.medline",   "",  "1 reference, 0 skipped, 0 without",
       {"VOCABULARY", "BRENNAN"}},
      {"eric.medline",  "eric.dat", "--format medline", "1 reference, 0 skipped, 0 without",
       {"VOCABULARY"}},
      {"broken.nbib",   "broken.nbib",    "",  "3 references, 1 skipped, 1 without",
       {"HUMANS", "RESUMPTION"}},
      {"savedrecs.ciw", "savedrecs.ciw",  "",  "2 references, 0 skipped, 0 without",
       {"POLLINATOR", "DRONES", "MOREAU", "KOWALSKI"}},
      {"savedrecs.ciw", "savedrecs.txt",  "",  "2 references, 0 skipped, 0 without",
       {"DIVERSITY"}},
      {"savedrecs.ciw", "utf8-bom.txt",   "",  "2 references, 0 skipped, 0 without",
       {"RESTORATION"}},
      {"older.isi",     "older.isi",      "",  "2 references, 0 skipped, 1 without",
       {"MAIZE", "SCHMIDT", "OKAFOR"}},
      {"older.isi",     "older.dat", "--format wos", "2 references, 0 skipped, 1 without",
       {"NITROGEN"}},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDirectory tmp;
    // The export writes UTF-8 with a byte order mark, before FN.
    const std::string bom = std::string(c.file) == "utf8-bom.txt" ? "\xEF\xBB\xBF" : "";
    WriteText(tmp / c.file, bom + FixtureText(c.fixture));
    std::string summary = c.summary;
    summary.insert(summary.find(','), " from 1 file");
    const int status = summary.find(" 0 skipped") == std::string::npos ? 3 : 0;
    std::string err;
    ASSERT_EQ(RunQxdb(std::string("build ") + c.file + " " + c.options + " --out db", tmp, &err),
              status)
        << err;
    const std::string out = Text(tmp, "qxdb.out");
    EXPECT_EQ(testing::TotalsLine(out), summary + " keywords");
    const std::string replies = Search(tmp, c.found);
    for (const std::string& key : c.found) {
      EXPECT_NE(replies.find("   " + key + " (1)\n"), std::string::npos) << key << "\n" << replies;
    }
  }
}

TEST(TaggedBuild, TheFormatsMixWithTheOthersAndStrictStopsAtTheBrokenLine) {
  ScratchDirectory tmp;
  for (const char* f : {"pubmed.nbib", "eric.medline", "savedrecs.ciw", "older.isi"}) {
    WriteText(tmp / f, FixtureText(f));
  }
  WriteText(tmp / "a.ris", "TY  - JOUR\nTI  - Zebrafish in RIS\nKW  - Zebrafish\nER  - \n");
  std::string err;
  ASSERT_EQ(
      RunQxdb("build pubmed.nbib eric.medline savedrecs.ciw older.isi a.ris --out db", tmp, &err),
      0)
      << err;
  const std::string out = Text(tmp, "qxdb.out");
  EXPECT_EQ(testing::TotalsLine(out), "8 references from 5 files, 0 skipped, 1 without keywords");
  // Numbered in the order given: the first PubMed record is the first
  // document, the RIS one the last.
  const auto keys = testing::Keys(ReadBytes(tmp / "db/B/INV.QX0"));
  const std::set<size_t> zebrafish = keys.at("ZEBRAFISH");
  ASSERT_EQ(zebrafish.size(), 2u);
  EXPECT_EQ(*zebrafish.begin(), 5u);
  for (const auto& [key, documents] : keys) EXPECT_LE(*documents.rbegin(), *zebrafish.rbegin());
  EXPECT_NE(Search(tmp, {"ZEBRAFISH"}).find("   ZEBRAFISH (2)\n"), std::string::npos);

  WriteText(tmp / "broken.nbib", FixtureText("broken.nbib"));
  ASSERT_EQ(RunQxdb("build pubmed.nbib broken.nbib --strict --out strict", tmp, &err), 1);
  EXPECT_EQ(err,
            "qxdb: broken.nbib:10: neither a field (\"TAG - value\") nor a continuation "
            "indented by blanks\n");
  EXPECT_FALSE(fs::exists(tmp / "strict"));
}

}  // namespace
}  // namespace qxdb
