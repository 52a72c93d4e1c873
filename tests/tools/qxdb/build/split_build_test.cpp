// More references than one database holds: without --split the build
// refuses and says what would make them fit; with it the build writes DIR,
// DIR-2 ..., each a complete database the search program opens, with every
// synonym group, and each placed by the rules for DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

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
using testing::RunScript;
using testing::ScratchDirectory;
using testing::Shown;
using testing::Tree;
using testing::WriteText;

// One text record each: 32,763 fill DOC.QX0 (records 5 to 32767), so
// reference 32,764, at line 131,053, is the first of DIR-2. Its title (line
// 131,054) has a
// character code page 437 lacks, so that its warning shows where it went.
constexpr int kReferences = 32800;
constexpr int kFirstOfSecond = 32763;  // counted from 0

// Builds the RIS text in memory. Keywords alternate between K0 and K1, so each reference has
// exactly one of them, and the two document lists together must add up to the number of references
// in a database.
std::string Corpus() {
  std::string ris;
  for (int i = 0; i < kReferences; ++i) {
    ris += "TY  - JOUR\nTI  - T" + std::to_string(i) + (i == kFirstOfSecond ? "\xE2\x82\xAC" : "") +
           "\nKW  - K" + std::to_string(i % 2) + "\nER  - \n";
  }
  return ris;
}

// Reads a file of the scratch directory as a string; the tests use it for qxdb.out, the standard
// output of the last qxdb run, which the next run overwrites.
std::string Text(const ScratchDirectory& tmp, const std::string& file) {
  const std::vector<uint8_t> b = ReadBytes(tmp / file);
  return std::string(b.begin(), b.end());
}

// Counts how often part occurs; the search resumes one character after each hit, so overlapping
// occurrences count too.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SplitBuild, WritesCompleteDatabasesThatTheProgramSearches) {
  // A title line plus one short keyword fits a single text record, so here the record limit
  // decides where the split falls, not the size of the index.
  ScratchDirectory tmp;
  WriteText(tmp / "many.ris", Corpus());
  WriteText(tmp / "syn.txt", "K0 K1\n");
  std::string err;
  ASSERT_EQ(
      RunQxdb("build many.ris --keys keywords --synonyms syn.txt --split --out db", tmp, &err), 0)
      << err;
  const std::string out = Text(tmp, "qxdb.out");
  EXPECT_NE(out.find("32,800 references from 1 file, 0 skipped, 0 without keywords\n"
                     "the references fill 2 databases: db, db-2\n"
                     "32,763 documents, 4 keys\n"
                     "database in db; open it with: qxsuche db\n"
                     "37 documents, 4 keys\n"
                     "database in db-2; open it with: qxsuche db-2\n"),
            std::string::npos)
      << out;
  // The reference that did not fit db is warned about once, in db-2.
  EXPECT_EQ(Count(err, "many.ris:131054: title 'T32763\xE2\x82\xAC'"), 1u) << err;

  // The two ranges meet without gap or overlap: 0 + 32,763 is the first reference of db-2, and
  // 32,763 + 37 gives the 32,800 of the corpus.
  const struct {
    const char* dir;
    size_t first, count;  // of the references, counted from 0
  } parts[] = {{"db", 0, 32763}, {"db-2", 32763, 37}};
  for (const auto& p : parts) {
    const std::string dir = p.dir;
    std::string checked;
    EXPECT_EQ(RunQxdb("check " + dir, tmp, &checked), 0) << dir << ": " << checked;
    const auto docs = Documents(ReadBytes(tmp / (dir + "/B/DOC.QX0")));
    // This has to be an ASSERT: the next check dereferences docs.begin(), which an empty map does
    // not allow.
    ASSERT_EQ(docs.size(), p.count) << dir;
    // The map is ordered by first record, so begin() is the first document written. For db-2 the
    // expected title is plain T32763: the character that code page 437 lacks must leave no trace
    // in the text.
    EXPECT_EQ(docs.begin()->second.at(0), "T" + std::to_string(p.first)) << dir;
    const auto keys = Keys(ReadBytes(tmp / (dir + "/B/INV.QX0")));
    // In db the lists hold 16,382 and 16,381 documents, in db-2 18 and 19. Keys() also collects
    // the entries of continuation blocks, so a long list is counted whole.
    EXPECT_EQ(keys.at("K0").size() + keys.at("K1").size(), p.count) << dir;
    // With synonyms on, K0 brings in K1: every document of the database.
    ASSERT_EQ(RunScript("cd " + dir +
                            " && printf 'SYN EIN\\nFINDEN K0\\nBEENDEN\\n' | $QXSUCHE "
                            ">../run.out\n",
                        tmp),
              0);
    // Without the group, K0 alone would find 18 documents in db-2; the expected 37 needs the 19 of
    // K1 as well, which shows that the second database carries the synonym group too.
    EXPECT_NE(Text(tmp, "run.out").find(std::to_string(p.count) + " Dokument(e) erf"),
              std::string::npos)
        << dir << ": " << Text(tmp, "run.out");
  }
}

TEST(SplitBuild, TheRefusalRecommendsOnlyFieldsThatPutLessIntoTheText) {
  ScratchDirectory tmp;
  WriteText(tmp / "many.ris", Corpus());
  // The message points at the first line of the reference that no longer fits, yet gives the total
  // of 32,800, so the build has to go on counting after the database is full.
  const std::string head =
      "qxdb: many.ris:131053: DOC.QX0 is full: the first 32,763 of 32,800 references fit its "
      "32,763 text records of 247 bytes; ";
  // Each advice must follow the head directly and is matched to its final newline. With
  // authors,source already chosen only title remains to suggest; with title chosen no smaller
  // selection is left and --split stands alone.
  const struct {
    const char* fields;
    const char* advice;
  } cases[] = {
      {"",
       "put less into the text with --fields (--fields authors,source leaves the abstracts out, "
       "--fields title keeps the titles alone) or build the library as several databases with "
       "--split\n"},
      {"--fields authors,source",
       "put less into the text with --fields (--fields title keeps the titles alone) or build "
       "the library as several databases with --split\n"},
      {"--fields keywords,abstract",
       "put less into the text with --fields (--fields title keeps the titles alone) or build "
       "the library as several databases with --split\n"},
      {"--fields title", "build the library as several databases with --split\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(RunQxdb(std::string("build many.ris --out db ") + c.fields, tmp, &err), 1)
        << c.fields;
    EXPECT_NE(err.find(head + c.advice), std::string::npos) << c.fields << ": " << err;
    // A refused build must leave neither the directory asked for nor a second one, as --split was
    // not given.
    EXPECT_FALSE(fs::exists(tmp / "db")) << c.fields;
    EXPECT_FALSE(fs::exists(tmp / "db-2")) << c.fields;
  }
}

// 800 references of 100 keywords each, no two alike: with 50-byte leaves
// two keys fill a block, and 80,000 do not fit 32,768 blocks.
TEST(SplitBuild, AnIndexTooLargeGoesOnInTheNextDatabase) {
  ScratchDirectory tmp;
  std::string qxt;
  for (int d = 0; d < 800; ++d) {
    qxt += "TITEL: Dokument " + std::to_string(d) + "\nSTICHWORTE: ";
    // Numbers run from 100000 (d = 0, k = 0) to 179999 (d = 799, k = 99), so all keys have seven
    // characters. An entry takes 7 + 8 + 2 = 17 bytes: two make 34, a third would make 51 and
    // exceed the 50 of a leaf. That gives 40,000 leaves.
    for (int k = 0; k < 100; ++k) qxt += (k ? "; S" : "S") + std::to_string(100000 + d * 100 + k);
    qxt += "\n\n";
  }
  WriteText(tmp / "keys.qxt", qxt);
  std::string err;
  EXPECT_EQ(RunQxdb("build keys.qxt --keys keywords --leaf-bytes 50 --out db", tmp, &err), 1);
  // The number of blocks needed is left out of the comparison, so the test does not depend on how
  // many inner blocks the index has.
  EXPECT_NE(err.find("qxdb: INV.QX0 is full: the index needs "), std::string::npos) << err;
  EXPECT_NE(err.find(", or build the library as several databases with --split\n"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(tmp / "db"));

  // Same sources and options as the refused build, with only --split added, so the split is what
  // makes the references fit.
  ASSERT_EQ(RunQxdb("build keys.qxt --keys keywords --leaf-bytes 50 --split --out db", tmp, &err),
            0)
      << err;
  EXPECT_NE(Text(tmp, "qxdb.out").find("the references fill 2 databases: db, db-2\n"),
            std::string::npos);
  size_t documents = 0;
  // Sums the documents of a key over both databases, so a reference written to both would show up
  // as a count above 1.
  std::map<std::string, size_t> keys;
  for (const char* dir : {"db", "db-2"}) {
    std::string checked;
    EXPECT_EQ(RunQxdb("check " + std::string(dir), tmp, &checked), 0) << dir << ": " << checked;
    documents += Documents(ReadBytes(tmp / (std::string(dir) + "/B/DOC.QX0"))).size();
    for (const auto& [key, docs] : Keys(ReadBytes(tmp / (std::string(dir) + "/B/INV.QX0")))) {
      keys[key] += docs.size();
    }
  }
  EXPECT_EQ(documents, 800u);
  EXPECT_EQ(keys.size(), 80000u);
  // Looks at the first and the last key of the corpus; at() throws if either is absent from both
  // databases.
  EXPECT_EQ(keys.at("S100000") + keys.at("S179999"), 2u) << "each key in one document";
}

TEST(SplitBuild, EachFurtherDatabaseIsPlacedByTheRulesOfTheFirst) {
  // Each setup runs after the sources are written and prepares only db-2. The path db stays free,
  // so the refusal can come only from the second directory.
  const struct {
    const char* name;
    std::function<void(const ScratchDirectory&)> setup;
    const char* message;
  } cases[] = {
      {"a foreign file in DIR-2",
       [](const ScratchDirectory& t) {
         // QXSYS.COM and B give db-2 the outline of a database, which leaves notes.txt as the
         // entry that must stop the build.
         fs::create_directories(t / "db-2/B");
         WriteText(t / "db-2/QXSYS.COM", std::string(1280, 'B'));
         WriteText(t / "db-2/notes.txt", "mine\n");
       },
       "qxdb: db-2: holds notes.txt, which is not a file of a database; not replaced\n"},
      {"the synonym file inside DIR-2",
       [](const ScratchDirectory& t) {
         fs::create_directories(t / "db-2/B");
         WriteText(t / "db-2/QXSYS.COM", std::string(1280, 'B'));
         // The file has to move before the link can take its name. The link target is relative and
         // resolves from the scratch directory, so syn.txt stays readable while its content lies
         // in the directory the build would replace.
         fs::rename(t / "syn.txt", t / "db-2/B/SAVE0001.QX0");
         fs::create_symlink("db-2/B/SAVE0001.QX0", t / "syn.txt");
       },
       "qxdb: syn.txt lies inside db-2"},
      {"DIR-2 a link",
       [](const ScratchDirectory& t) {
         // The target is created first, so the link leads to an existing directory and is refused
         // for being a link, not for dangling.
         fs::create_directories(t / "elsewhere");
         fs::create_directory_symlink("elsewhere", t / "db-2");
       },
       "qxdb: db-2: is a symbolic link"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "many.ris", Corpus());
    WriteText(tmp / "syn.txt", "K0 K1\n");
    c.setup(tmp);
    // Taken after the setup, so the comparison at the end shows only what the build changed.
    const auto before = Tree(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb("build many.ris --synonyms syn.txt --split --out db", tmp, &err), 1)
        << c.name;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    // Fails if db were moved into place before the rules had been applied to db-2.
    EXPECT_FALSE(fs::exists(tmp / "db")) << c.name << ": nothing goes in place";
    EXPECT_EQ(Tree(tmp.path()), before) << c.name;
  }
}

}  // namespace
}  // namespace qxdb
