// qxdb build of each structured export a researcher brings (CSL-JSON,
// EndNote XML, Scopus CSV, Web of Science tab-delimited), and the search
// program finding its references by their keywords.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/transcript.h"

namespace qxtest {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QX_SOURCE_DIR) + "/tests/tools/qxdb/structured/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The database the build left in db/, laid out for a run of the program.
std::map<std::string, std::string> Database(const TranscriptResult& build) {
  std::map<std::string, std::string> files;
  for (const auto& [path, bytes] : build.LeftFiles()) {
    if (path.rfind("db/", 0) == 0) files[path.substr(3)] = bytes;
  }
  return files;
}

TEST(StructuredImportRun, EachExportBuildsASearchableDatabase) {
  const struct {
    const char* file;
    std::vector<std::string> options;
    int status;  // 3: a record was skipped
    const char* search;
    const char* title;
  } cases[] = {
      {"zotero.json", {}, 3, "GARTEN", "Gärten & Häuser: eine Übersicht"},
      {"crossref.json", {"--title-keys"}, 0, "SEDIMENT", "Sediment in Rivers"},
      {"endnote.xml", {}, 0, "TORF", "Moore im Wandel & Klima"},
      {"endnote_one_line.xml", {}, 3, "SCHNEE", "Schneegrenzen"},
      {"scopus.csv", {}, 0, "STATISTICS", "Rules for p < 0.05 & beyond"},
      {"scopus_older.csv", {}, 0, "DECISIONS", "Older layouts"},
      {"wos_utf16le.txt", {}, 3, "COMMONS", "Insights on linking forests, trees, and people"},
  };
  for (const auto& c : cases) {
    TranscriptCase build;
    build.program = "qxdb";
    build.files = {{std::string("src/") + c.file, Fixture(c.file)}};
    build.arguments = {"build", std::string("src/") + c.file, "--out", "db"};
    build.arguments.insert(build.arguments.end(), c.options.begin(), c.options.end());
    const TranscriptResult built = RunTranscript(build);
    ASSERT_EQ(built.exitStatus, c.status) << c.file << ": " << built.errorOutput;
    EXPECT_NE(built.output.find("database in db"), std::string::npos) << built.output;

    const TranscriptResult run =
        RunTranscript(Database(built), std::string("FINDEN ") + c.search + "\nTITEL\nBEENDEN\n");
    EXPECT_EQ(run.exitStatus, 0) << c.file;
    EXPECT_NE(run.output.find("1 Dokument(e) erfüllt(en) alle Bedingungen"), std::string::npos)
        << c.file << "\n"
        << run.output;
    EXPECT_NE(run.output.find(c.title), std::string::npos) << c.file << "\n" << run.output;
  }
}

}  // namespace
}  // namespace qxtest
