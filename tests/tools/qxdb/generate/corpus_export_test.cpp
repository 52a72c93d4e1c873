// qxdb generate at the document limit and its export: the database keeps its
// bytes, the exported sources build the very database that generate wrote,
// the command writes what the library's builder makes of the same corpus, and
// the table beside the sources loads into a full-text table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "tools/qxdb/built_files.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::Documents;
using testing::Keys;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::WriteText;

// The order matters: fileHashes of each case is read with the same index.
const char* const kDatabaseFiles[] = {"QXSYS.COM", "DOC.QX0", "INV.QX0", "ACCESS.QX0", "TERM.QX0"};

// One corpus with its settings, in two forms: options for the command line and the same choices
// for the library's input. Whoever changes settings must change applySettings and drive with it,
// or the tests compare different databases.
struct CorpusCase {
  const char* name;
  GenerateOptions corpus;
  const char* settings;  // given to generate and to build alike
  char drive;
  std::function<void(DatabaseInput&)> applySettings;
  // FNV-1a of each of kDatabaseFiles as the tool wrote them before it
  // streamed its builds (QXSYS.COM of the reader profile since its table
  // folds the accented letters without a capital to their base capitals;
  // DOC.QX0 since its header keeps the key sources, the index shape and the
  // fields its texts show).
  uint64_t fileHashes[5];
};

// A hash stands in for the expected bytes, which would be far too large to keep here. The
// multiplication is meant to wrap around at 64 bits.
uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// Spells out the fields of the options, so that the command generates the same corpus as
// GenerateCorpus does from the struct.
std::string CorpusArgs(const GenerateOptions& g) {
  return "--documents " + std::to_string(g.documents) + " --keywords " +
         std::to_string(g.keywords) + " --seed " + std::to_string(g.seed) + " --synonym-groups " +
         std::to_string(g.synonymGroups) + " --keywords-per-document " +
         std::to_string(g.keywordsPerDocument);
}

// QXSYS.COM lies at the top of the database and the other files in a directory named after the
// drive letter: drive C gives gen/C/DOC.QX0.
std::string PathIn(const std::string& db, char drive, const std::string& file) {
  return file == "QXSYS.COM" ? db + "/" + file : db + "/" + drive + "/" + file;
}

// Document numbers begin at 5, so 32763 documents end at 32767, the highest number a signed 16-bit
// value holds. The second case is small but departs from the defaults in profile, drive and index
// shape. Its hash of TERM.QX0 equals that of the first, as that file depends on neither the corpus
// nor these settings.
const std::vector<CorpusCase>& Cases() {
  static const std::vector<CorpusCase> cases = {
      {"limit",
       {32763, 60000, 1, 1000, 8},
       "",
       'B',
       [](DatabaseInput&) {},
       {0x212b14a0e593962b, 0xa7f3e99b6309d48c, 0xcc3623d1c97bd74e, 0x1fb72755f23977cb,
        0xd80ac658736bb725}},
      {"settings",
       {700, 2500, 9, 60, 3},
       "--profile editor --leaf-bytes 120 --index-entries 5 --inner-between-leaves --drive c",
       'C',
       [](DatabaseInput& in) {
         // The counterpart of the options above: 120 leaf bytes, 5 index entries and inner blocks
         // between the leaves. The option gives the drive as a small letter, while the library and
         // the directory use the capital.
         in.system.profile = Profile::kEditor;
         in.system.drive = 'C';
         in.index = {120, 5, true};
       },
       {0xa019cf6a53d028f7, 0xbbb97afc2062bc2e, 0x6be9f2459622dc17, 0x735d51cd1ca677cf,
        0xd80ac658736bb725}},
  };
  return cases;
}

// Holds the output to fixed bytes, which comparing two outputs of the same program cannot do. A
// deliberate change of a file's format needs new hashes in both cases.
TEST(CorpusExport, TheGeneratedDatabaseKeepsItsBytes) {
  for (const CorpusCase& c : Cases()) {
    ScratchDirectory tmp;
    ASSERT_EQ(RunQxdb("generate " + CorpusArgs(c.corpus) + " " + c.settings + " --out gen", tmp), 0)
        << c.name;
    for (size_t f = 0; f < std::size(kDatabaseFiles); ++f) {
      EXPECT_EQ(Fnv1a(ReadBytes(PathIn(tmp / "gen", c.drive, kDatabaseFiles[f]))), c.fileHashes[f])
          << c.name << " " << kDatabaseFiles[f];
    }
  }
}

// The generated texts are already plain and their keys come from the keywords alone, so the build
// is told both. Otherwise its texts or index would follow its defaults.
TEST(CorpusExport, BuildOfTheExportGivesTheGeneratedDatabase) {
  for (const CorpusCase& c : Cases()) {
    ScratchDirectory tmp;
    const std::string settings = std::string(" ") + c.settings;
    ASSERT_EQ(
        RunQxdb("generate " + CorpusArgs(c.corpus) + settings + " --out gen --export c.qxt", tmp),
        0)
        << c.name;
    std::string err;
    ASSERT_EQ(RunQxdb("build c.qxt --synonyms c.syn --keys keywords --layout plain --out built" +
                          settings,
                      tmp, &err),
              0)
        << c.name << ": " << err;
    // The build must accept the tool's own export without a single warning.
    EXPECT_EQ(err, "") << c.name;
    for (const char* file : kDatabaseFiles) {
      const std::vector<uint8_t> generated = ReadBytes(PathIn(tmp / "gen", c.drive, file));
      // Two empty results would be equal as well, so the generated file must hold something before
      // the comparison means anything.
      EXPECT_FALSE(generated.empty()) << c.name << " " << file;
      EXPECT_TRUE(generated == ReadBytes(PathIn(tmp / "built", c.drive, file)))
          << c.name << " " << file;
    }
  }
}

// Each source format of the export holds the same references: every build
// has the generated index, and the reference formats all the same documents.
TEST(CorpusExport, EveryFormatBuildsTheSameIndex) {
  // The corpus is generated anew for each format. The same seed and counts give the same
  // references, so the index of the first run can serve as the measure for all the builds.
  ScratchDirectory tmp;
  const std::string corpus = "--documents 300 --keywords 500 --seed 3 --synonym-groups 20";
  ASSERT_EQ(RunQxdb("generate " + corpus + " --out gen", tmp), 0);
  const std::vector<uint8_t> index = ReadBytes(PathIn(tmp / "gen", 'B', "INV.QX0"));
  ASSERT_FALSE(index.empty());
  std::vector<uint8_t> documents;  // of the first reference format
  for (const char* ext : {"qxt", "ris", "bib", "json", "nbib", "ciw", "tsv", "csv", "xml"}) {
    const std::string name = std::string("c.") + ext;
    ASSERT_EQ(RunQxdb("generate " + corpus + " --export " + name, tmp), 0) << ext;
    EXPECT_TRUE(std::filesystem::exists(tmp / "c.syn")) << ext;
    std::string err;
    ASSERT_EQ(
        RunQxdb("build " + name + " --synonyms c.syn --keys keywords --layout plain --out " + ext,
                tmp, &err),
        0)
        << ext << ": " << err;
    EXPECT_EQ(err, "") << ext;
    EXPECT_TRUE(index == ReadBytes(PathIn(tmp / ext, 'B', "INV.QX0"))) << ext;
    // The documents of .qxt are not compared with those of the reference formats; only its index
    // has to agree.
    if (std::string(ext) == "qxt") continue;
    const std::vector<uint8_t> built = ReadBytes(PathIn(tmp / ext, 'B', "DOC.QX0"));
    // The first format to get here, ris, sets the bytes the later ones must match.
    if (documents.empty()) documents = built;
    EXPECT_TRUE(built == documents) << ext;
  }
}

// Runs the same corpus through the command and through the library in memory. If they differ, the
// fault lies in what the command adds around the builder: reading its options or writing the
// files.
TEST(CorpusExport, TheCommandWritesWhatTheLibraryMakesOfTheCorpus) {
  for (const CorpusCase& c : Cases()) {
    ScratchDirectory tmp;
    ASSERT_EQ(RunQxdb("generate " + CorpusArgs(c.corpus) + " " + c.settings + " --out gen", tmp), 0)
        << c.name;
    DatabaseInput input;
    ASSERT_TRUE(GenerateCorpus(c.corpus, input).ok);
    // GenerateCorpus gets only the corpus options, so profile, drive and index shape must be put
    // into the input before the image is made.
    c.applySettings(input);
    DatabaseImage image;
    const Status st = MakeDatabaseImage(input, image);
    ASSERT_TRUE(st.ok) << st.message;
    // Pointers avoid copying the large parts of the image, which has to stay alive and unchanged
    // until the loop is done.
    const std::pair<const char*, const std::vector<uint8_t>*> files[] = {
        {"QXSYS.COM", &image.system},
        {"DOC.QX0", &image.documents},
        {"INV.QX0", &image.index.bytes},
        {"ACCESS.QX0", &image.access},
        {"TERM.QX0", &image.term}};
    for (const auto& [file, bytes] : files) {
      EXPECT_TRUE(*bytes == ReadBytes(PathIn(tmp / "gen", c.drive, file))) << c.name << " " << file;
    }
  }
}

// Without --out no database directory may appear, but the synonyms and the table are written
// beside the source under its name.
TEST(CorpusExport, OnlyTheExportWithoutOut) {
  ScratchDirectory tmp;
  ASSERT_EQ(RunQxdb("generate --documents 40 --keywords 90 --seed 3 --synonym-groups 5 "
                    "--export only.qxt",
                    tmp),
            0);
  std::set<std::string> written;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp.path())) {
    // Leaves out the files in which the helper keeps the program's output, such as qxdb.out. The
    // rfind from position 0 tests for the prefix only.
    if (e.path().filename().string().rfind("qxdb.", 0) != 0) written.insert(e.path().filename());
  }
  EXPECT_EQ(written, (std::set<std::string>{"only.qxt", "only.syn", "only.tsv"}));
}

// Wrong arguments give status 2, and a path that cannot be written gives 1. The name ".qxt" is
// refused because it is nothing but an ending. The last case has neither --out nor --export, so
// there would be nothing to write.
TEST(CorpusExport, RefusesWhatItCannotWrite) {
  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--export c.txt", 2,
       "qxdb: c.txt: the export's name must end in .qxt, .ris, .bib, .json, .nbib, .ciw, .tsv, "
       ".csv or .xml\n"},
      {"--export .qxt", 2,
       "qxdb: .qxt: the export's name must end in .qxt, .ris, .bib, .json, .nbib, .ciw, .tsv, .csv "
       "or .xml\n"},
      {"--export no/such/dir/c.qxt", 1, "qxdb: no/such/dir/c.qxt: cannot write the export\n"},
      {"", 2, "qxdb: generate needs --documents N --keywords V and --out DIR or --export FILE\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    std::string err;
    EXPECT_EQ(RunQxdb(std::string("generate --documents 10 --keywords 20 ") + c.args, tmp, &err),
              c.status)
        << c.args;
    EXPECT_EQ(err, c.message) << c.args;
  }
}

// The table loads into a full-text table with the documented script, and a
// keyword search there finds the documents the index lists under the key.
TEST(CorpusExport, TheTableLoadsIntoAFullTextTable) {
  // The sqlite3 program is optional: where the shell does not find it, the test is skipped and
  // does not fail.
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3";
  ScratchDirectory tmp;
  ASSERT_EQ(RunQxdb("generate --documents 3000 --keywords 4000 --seed 5 --synonym-groups 20 "
                    "--out gen --export c.qxt",
                    tmp),
            0);
  // The number is stored but not indexed, so a search cannot hit it. Tab mode must be set before
  // the import, or the lines would not be split into the four columns.
  WriteText(tmp / "load.sql",
            "CREATE VIRTUAL TABLE docs USING fts5(number UNINDEXED, title, text, keywords);\n"
            ".mode tabs\n"
            ".import c.tsv docs\n");
  // The query goes through a file because it holds both kinds of quotes, which the shell would
  // take apart. Changing into the directory lets the script name its files without a path. fts.db
  // stays between calls, so the table loaded once serves the later queries. Error messages land in
  // rows too, and the result is 0 on success.
  const auto sql = [&](const std::string& query, std::string& rows) {
    WriteText(tmp / "query.sql", query + "\n");
    const std::string cmd = "cd '" + tmp.path() + "' && sqlite3 fts.db <query.sql >rows.txt 2>&1";
    const int status = std::system(cmd.c_str());
    const std::vector<uint8_t> out = ReadBytes(tmp / "rows.txt");
    rows.assign(out.begin(), out.end());
    return status;
  };
  std::string rows;
  // If the load fails, as it does without the fts5 module, the test is skipped and sqlite's own
  // message is shown.
  if (sql(".read load.sql", rows) != 0) GTEST_SKIP() << "sqlite3 without fts5: " << rows;
  const auto keys = Keys(ReadBytes(tmp / "gen/B/INV.QX0"));
  const auto docs = Documents(ReadBytes(tmp / "gen/B/DOC.QX0"));
  // The first line of the text in DOC.QX0 must be the table's title column and the second its
  // text, which shows that the columns were not shifted in the import.
  ASSERT_EQ(sql("SELECT title || '|' || text FROM docs WHERE number = '5';", rows), 0);
  EXPECT_EQ(rows, docs.at(5).at(0) + "|" + docs.at(5).at(1) + "\n");
  // A frequent key, one of the middle and one used once.
  std::vector<std::string> probes;
  // The bound on the size of probes makes each loop stop adding after its own key. This one takes
  // the first key with more than 100 documents, the next one with 4 to 9, and the last one with
  // exactly one.
  for (const auto& [key, numbers] : keys) {
    if (probes.size() < 1 && numbers.size() > 100) probes.push_back(key);
  }
  for (const auto& [key, numbers] : keys) {
    if (probes.size() < 2 && numbers.size() > 3 && numbers.size() < 10) probes.push_back(key);
  }
  for (const auto& [key, numbers] : keys) {
    if (probes.size() < 3 && numbers.size() == 1) probes.push_back(key);
  }
  ASSERT_EQ(probes.size(), 3u);
  for (const std::string& key : probes) {
    // The search is limited to the keywords column, as the word may also stand in a title or text.
    // The double quotes make the key one string for fts5. The cast is needed because the numbers
    // are text there, and "10" would sort before "5".
    ASSERT_EQ(sql("SELECT number FROM docs WHERE docs MATCH 'keywords:\"" + key +
                      "\"' ORDER BY CAST(number AS INTEGER);",
                  rows),
              0)
        << rows;
    std::string expected;
    // The index's numbers are taken in the order they are listed, without sorting, so the
    // comparison also needs them to ascend.
    for (size_t n : keys.at(key)) expected += std::to_string(n) + "\n";
    EXPECT_EQ(rows, expected) << key;
  }
}

}  // namespace
}  // namespace qxdb
