// qxdb build on libraries as users bring them: what it reports, its exit
// status, the formats and encodings it takes, the keys it makes of titles,
// the capacity of DOC.QX0, its help and its progress line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "qxdb/build/build_command.h"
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
using testing::Shown;
using testing::WriteText;

using KeyMap = std::map<std::string, std::set<size_t>>;

// Makes the smallest RIS record a test needs; an empty title or keyword leaves its line out. With
// both it is four lines long and has no blank line after it, which the tests rely on when they
// expect line numbers in messages.
std::string Record(const std::string& title, const std::string& keyword = "") {
  std::string r = "TY  - JOUR\n";
  if (!title.empty()) r += "TI  - " + title + "\n";
  if (!keyword.empty()) r += "KW  - " + keyword + "\n";
  return r + "ER  - \n";
}

// Keeps the result of one run by value, so that later runs in the same directory do not disturb
// it.
struct BuildRun {
  int status;
  std::string out, err;

  std::string Totals() const { return testing::TotalsLine(out); }
};

// The exit status and err come from RunQxdb, standard output from the file qxdb.out, read before
// another run can replace it. The arguments are passed on as typed, so a name with a space has to
// be quoted by the caller, as in --out 'my db'.
BuildRun Build(const ScratchDirectory& tmp, const std::string& args) {
  BuildRun r;
  r.status = RunQxdb("build " + args, tmp, &r.err);
  const std::vector<uint8_t> out = ReadBytes(tmp / "qxdb.out");
  r.out.assign(out.begin(), out.end());
  return r;
}

TEST(ImportBuild, ShellWordQuotesOnlyWhatAShellWouldSplitOrExpand) {
  // A quote inside single quotes has to close them, add an escaped quote and open them again,
  // which gives 'it'\''s'. Quoting would not keep -db from being taken for an option, so it gets
  // ./ in front, and an empty word needs '' to remain a word at all.
  const std::pair<const char*, const char*> cases[] = {{"db", "db"},
                                                       {"../data/qx-2.db", "../data/qx-2.db"},
                                                       {"my db", "'my db'"},
                                                       {"it's", "'it'\\''s'"},
                                                       {"$HOME/*", "'$HOME/*'"},
                                                       {"-db", "./-db"},
                                                       {"", "''"}};
  for (const auto& [text, word] : cases) EXPECT_EQ(ShellWord(text), word) << text;
}

TEST(ImportBuild, SummaryAndExitStatusTellCompleteSkippedAndFailedBuilds) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.ris", "Provider: X\nDatabase: Y\n\n1.\n" + Record("Eins", "Haus") +
                               "https://x.org/1\n\n2.\n" + Record("Zwei") + "\n3.\n" +
                               "TY  - JOUR\nAU  - Niemand\nER  - \n");
  WriteText(tmp / "b.ris", Record("Drei", "Haus"));
  WriteText(tmp / "c.bib", "@article{k, title = {Vier}, keywords = {Baum}}\n");

  const BuildRun skipped = Build(tmp, "a.ris b.ris c.bib --keys keywords --out db");
  EXPECT_EQ(skipped.status, 3) << skipped.err;
  // The comparison stops before the hint about the reference without any key. That reference is
  // "Zwei": it has no keyword, and --keys keywords allows no other source of keys.
  EXPECT_EQ(skipped.out.substr(0, skipped.out.find("1 reference without any key")),
            "a.ris: 2 read, 1 skipped; skipped outside records: 2 header lines, 3 record "
            "numbers, 1 link line\n"
            "b.ris: 1 read, 0 skipped\n"
            "c.bib: 1 read, 0 skipped\n"
            "4 references from 3 files, 1 skipped, 1 without keywords\n");
  EXPECT_NE(skipped.err.find("a.ris:17: record skipped: without title"), std::string::npos)
      << skipped.err;
  // Document numbers start at 5 and a skipped record uses none up: Eins is 5, Zwei 6, Drei 7 and
  // Vier 8. HAUS therefore lists 5 and 7, across two files.
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), (KeyMap{{"BAUM", {8}}, {"HAUS", {5, 7}}}));

  // The output directory is the one from the build before, so the counts of 2 documents and 2 keys
  // also show that the old database is replaced and not added to.
  const BuildRun complete = Build(tmp, "b.ris c.bib --keys keywords --out db");
  EXPECT_EQ(complete.status, 0) << complete.err;
  EXPECT_EQ(complete.out,
            "b.ris: 1 read, 0 skipped\n"
            "c.bib: 1 read, 0 skipped\n"
            "2 references from 2 files, 0 skipped, 0 without keywords\n"
            "2 documents, 2 keys\n"
            "database in db; open it with: qxsuche db\n");

  // --verbose adds the index's shape; a directory a shell would split is
  // quoted where it is to be typed.
  const BuildRun verbose = Build(tmp, "b.ris --keys keywords --verbose --out 'my db'");
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  // One reference checks the singular forms. The directory is shown as it is in "database in my
  // db" and quoted only in the command after it.
  EXPECT_EQ(verbose.out,
            "b.ris: 1 read, 0 skipped\n"
            "1 reference from 1 file, 0 skipped, 0 without keywords\n"
            "1 document, 1 key\n"
            "highest document number 5, 3 index blocks (2 levels, 1 leaf, 0 inner, 0 "
            "continuation)\n"
            "database in my db; open it with: qxsuche 'my db'\n");

  const BuildRun strict = Build(tmp, "b.ris a.ris --strict --out strict");
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, "qxdb: a.ris:1: text outside a record (TY ... ER)\n");
  EXPECT_FALSE(fs::exists(tmp / "strict"));

  // A field name that --fields does not know is a usage error with status 2, apart from status 1
  // for a build that failed. The field at fault is pages, since authors is accepted in a later
  // test.
  const BuildRun usage = Build(tmp, "b.ris --out db --fields authors,pages");
  EXPECT_EQ(usage.status, 2);
}

// Little-endian UTF-16 with its byte order mark.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  // Each 16-bit unit is written low byte first, so U+00FC becomes FC 00. The zero bytes are kept
  // because they are appended one at a time and not passed as a C string.
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(ImportBuild, FormatsByExtensionContentOrOption) {
  // In the .txt rows only the content can tell the format, and each begins with something to be
  // passed over first: a blank line, a % line or a # line. The expected keys are upper case in
  // code page 437, so ü becomes 0x9A while ß stays 0xE1. Document 5 is the first number given out.
  const struct {
    const char* name;
    const char* file;
    std::string text;
    std::string options;
    KeyMap keys;
  } cases[] = {
      {"RIS in .txt", "export.txt", "\n" + Record("T", "Haus"), "", {{"HAUS", {5}}}},
      {"BibTeX in .txt",
       "export.txt",
       "% x\n@book{b, title={T}, keywords={M{\\\"u}ll}}\n",
       "",
       {{"M\x9ALL", {5}}}},
      {"qxt in .txt", "export.txt", "# c\nTITEL: T\nSTICHWORTE: Baum\n", "", {{"BAUM", {5}}}},
      {"--format over the extension",
       "export.dat",
       Record("T", "Hof"),
       "--format ris",
       {{"HOF", {5}}}},
      {"UTF-16 with its mark",
       "u.ris",
       Utf16Le(u"TY  - J\nTI  - T\nKW  - \u00FC\nER  -\n"),
       "",
       {{"\x9A", {5}}}},
      {"CR-only line ends",
       "mac.ris",
       "TY  - JOUR\rTI  - T\rKW  - Mac\rER  - \r",
       "",
       {{"MAC", {5}}}},
      {"Latin-1 accepted when declared",
       "l.ris",
       "TY  - JOUR\nTI  - T\nKW  - Gr\xFC\xDF"
       "e\nER  - \n",
       "--encoding latin1",
       {{"GR\x9A\xE1"
         "E",
         {5}}}},
  };
  for (const auto& c : cases) {
    // A new directory for each case, because three of them use the name export.txt.
    ScratchDirectory tmp;
    WriteText(tmp / c.file, c.text);
    const BuildRun r = Build(tmp, std::string(c.file) + " " + c.options + " --out db");
    // Without a database there is no INV.QX0 to read, so a failed build ends the test here.
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), c.keys) << c.name;
  }
}

TEST(ImportBuild, UnreadableSourcesNameFileAndLine) {
  // Messages are compared whole. The Latin-1 text is the one accepted with --encoding latin1 in
  // the test before, and the .doc file holds a valid RIS record: an unknown extension is refused
  // without a look at the content, unlike .txt.
  const struct {
    const char* name;
    const char* file;
    std::string text;
    std::string message;
  } cases[] = {
      {"Latin-1 without --encoding", "l.ris",
       "TY  - JOUR\nTI  - T\nKW  - Gr\xFC\xDF"
       "e\nER  - \n",
       "qxdb: l.ris:3: byte 0xFC is not UTF-8; if the file is Latin-1 or Windows-1252, say so "
       "with --encoding latin1 or --encoding cp1252\n"},
      {".txt of no known format", "x.txt", "just text\n",
       "qxdb: x.txt: neither RIS (TY line), BibTeX (@type{), qxt (TITEL:), MEDLINE (PMID- "
       "line), Web of Science (FN or PT line), CSL-JSON ([), EndNote XML (<records>), Scopus CSV "
       "(Authors,...,Title,) nor Web of Science tab-delimited (PT<tab>AU...); give --format "
       "ris|bib|qxt|medline|wos|csl-json|endnote-xml|scopus-csv|wos-tab\n"},
      {"extension of no format", "x.doc", "TY  - JOUR\nTI  - T\nER  - \n",
       "qxdb: x.doc: unknown source format (expected .ris, .bib, .biblatex, .qxt, .nbib, "
       ".medline, .ciw, .isi, .json, .xml, .csv, .tsv or .txt, or give --format "
       "ris|bib|qxt|medline|wos|csl-json|endnote-xml|scopus-csv|wos-tab)\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / c.file, c.text);
    const BuildRun r = Build(tmp, std::string(c.file) + " --out db");
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
    EXPECT_FALSE(fs::exists(tmp / "db")) << c.name;
  }
  ScratchDirectory tmp;
  WriteText(tmp / "a.ris", "TY  - JOUR\nTI  - T\nER  - \n");
  // The source is good this time, so status 2 comes from the option alone.
  const BuildRun r = Build(tmp, "a.ris --format marc --out db");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "qxdb: --format must be ris, bib, qxt, medline, wos, csl-json, endnote-xml, "
            "scopus-csv or wos-tab\n");
}

TEST(ImportBuild, TitleKeysLeaveOutTheStopWordsOfTheLanguage) {
  ScratchDirectory tmp;
  // The records cover a German title, an English one, one without LA that mixes both languages,
  // and one with a keyword of its own.
  WriteText(tmp / "t.ris",
            "TY  - JOUR\nTI  - Die Brücke über den Fluss\nLA  - ger\nER  - \n"
            "TY  - JOUR\nTI  - The war of the worlds: a study\nLA  - English\nER  - \n"
            "TY  - JOUR\nTI  - Der Krieg, the end\nER  - \n"
            "TY  - JOUR\nTI  - Mit Stichwort\nKW  - Eigen\nER  - \n");
  const BuildRun r = Build(tmp, "t.ris --keys keywords --title-keys --out db");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Totals(),
            "4 references from 1 file, 0 skipped, 3 without keywords (3 keyed by title words)");
  // Without LA the stop words of both languages are left out: "Der Krieg, the end" keeps KRIEG and
  // END. The fourth title gives no keys, because --title-keys serves references without keywords;
  // hence 3 keyed by title words in the totals.
  const KeyMap expected = {{"BR\x9A"
                            "CKE",
                            {5}},
                           {"FLUSS", {5}},
                           {"WAR", {6}},
                           {"WORLDS", {6}},
                           {"STUDY", {6}},
                           {"KRIEG", {7}},
                           {"END", {7}},
                           {"EIGEN", {8}}};
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), expected);

  // The same file without --title-keys shows that the other keys came from that option. References
  // left without keys do not change the exit status.
  const BuildRun without = Build(tmp, "t.ris --keys keywords --out db2");
  EXPECT_EQ(without.status, 0);
  EXPECT_EQ(Keys(ReadBytes(tmp / "db2/B/INV.QX0")), (KeyMap{{"EIGEN", {8}}}));
}

TEST(ImportBuild, TitlesAndTextLinesAreConvertedNotDropped) {
  ScratchDirectory tmp;
  WriteText(tmp / "c.ris",
            "TY  - JOUR\nTI  - Łojasiewicz’ Ungleichung für β-Zerfall\nAU  - Novak, Primož\n"
            "PY  - 2001\nJO  - Вестник\nAB  - Werte −0.61 und 8–10.\nKW  - Ungleichung\nER  - \n");
  const BuildRun r = Build(tmp, "c.ris --layout plain --out db");
  ASSERT_EQ(r.status, 0) << r.err;
  // Replacing a character by a similar one gives no warning, unlike dropping one.
  EXPECT_EQ(r.err, "");
  const auto docs = Documents(ReadBytes(tmp / "db/B/DOC.QX0"));
  // Ł becomes L, ž becomes z, the Cyrillic journal name is transliterated, and the minus sign and
  // the en dash both become a hyphen. β comes out as 0xE1, the byte code page 437 uses for ß as
  // well.
  EXPECT_EQ(docs.at(5),
            (std::vector<std::string>{"Lojasiewicz' Ungleichung f\x81r \xE1-Zerfall",
                                      "Novak, Primoz", "2001, Vestnik", "Werte -0.61 und 8-10."}));
}

TEST(ImportBuild, RepeatedWarningsAreSummarisedWithTheFirstLines) {
  ScratchDirectory tmp;
  std::string ris;
  for (int i = 0; i < 12; ++i) ris += Record("T" + std::to_string(i), i == 0 ? "Gut" : "€");
  WriteText(tmp / "w.ris", ris);
  const BuildRun r = Build(tmp, "w.ris --out db");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("qxdb: warning: w.ris:7: keyword '€' leaves no character a user can "
                       "type; left out\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qxdb: warning: 6 more keywords that leave no character a user can type\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("w.ris:27:"), std::string::npos) << "only the first few: " << r.err;
}

// Each reference with an abstract of 2,000 bytes takes nine text records, so
// 3,640 fill DOC.QX0; the next is record 3,641, at line 25,481. Without
// abstracts every one takes one record.
TEST(ImportBuild, TheCapacityMessageSaysHowManyFitAndNamesFields) {
  ScratchDirectory tmp;
  std::string ris;
  const std::string abstract(2000, 'a');
  // A record is seven lines long, so record 3,641 starts at 3,640 × 7 + 1 = 25,481. The 3,640
  // before it use 3,640 × 9 = 32,760 of the 32,763 text records, and the three left are too few
  // for another.
  for (int i = 0; i < 3700; ++i) {
    ris += "TY  - JOUR\nTI  - Titel " + std::to_string(i) + "\nAU  - Autor, A.\nPY  - 2000\n" +
           "KW  - K\nAB  - " + abstract + "\nER  - \n";
  }
  WriteText(tmp / "big.ris", ris);
  const BuildRun full = Build(tmp, "big.ris --keys keywords --layout plain --out db");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("big.ris:25481: DOC.QX0 is full: the first 3,640 of 3,700 references "
                          "fit its 32,763 text records of 247 bytes; put less into the text "
                          "with --fields"),
            std::string::npos)
      << full.err;
  EXPECT_FALSE(fs::exists(tmp / "db"));
  // Leaving the abstract out of the text is the remedy the message names, and with it all 3,700
  // references of the same file fit.
  const BuildRun fits =
      Build(tmp, "big.ris --keys keywords --layout plain --fields authors,source --out db");
  ASSERT_EQ(fits.status, 0) << fits.err;
  const auto docs = Documents(ReadBytes(tmp / "db/B/DOC.QX0"));
  EXPECT_EQ(docs.size(), 3700u);
  // The title is there although --fields does not list it, and source gives the year alone because
  // the records name no journal.
  EXPECT_EQ(docs.at(5), (std::vector<std::string>{"Titel 0", "Autor, A.", "2000"}));
}

TEST(ImportBuild, HelpOfTheToolAndOfEachCommand) {
  ScratchDirectory tmp;
  // Help is a success with status 0, not a usage error. Looking for one phrase per row leaves the
  // rest of the wording free to change, and the last row covers the form "help build" next to
  // "build --help".
  const struct {
    const char* args;
    const char* mentions;
  } cases[] = {
      {"--help", "qxdb COMMAND --help"},
      {"build --help", "--title-keys"},
      {"build --help", "--fields"},
      {"build --help", "3 built with records skipped"},
      {"generate --help", "--documents"},
      {"generate --help", "--export FILE.qxt"},
      {"dump --help", "--history"},
      {"check --help", "violation"},
      {"help build", "--encoding latin1|cp1252"},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(RunQxdb(c.args, tmp, &text, Shown::kAll), 0) << c.args;
    EXPECT_NE(text.find(c.mentions), std::string::npos) << c.args << ": " << text;
  }
}

// Every record has a title and a usable keyword, so a build of them gives no warnings that could
// mix with the progress line.
std::string ManyRecords(int n) {
  std::string ris;
  for (int i = 0; i < n; ++i) ris += "TY  - JOUR\nTI  - T\nKW  - K\nER  - \n";
  return ris;
}

TEST(ImportBuild, NoProgressLineWhenStderrIsNoTerminal) {
  ScratchDirectory tmp;
  // 10,001 is just above the limit of 10,000 that the next test checks, so the empty error output
  // is due to the missing terminal and not to a small build.
  WriteText(tmp / "many.ris", ManyRecords(10001));
  const BuildRun r = Build(tmp, "many.ris --out db");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(ImportBuild, ProgressLineOnATerminalForLargeBuilds) {
  // Without script(1) there is no terminal to offer, so the test is skipped and does not fail.
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  // The two sizes lie on either side of the limit: 10,001 must show the line and 10,000 must not.
  for (const int records : {10001, 10000}) {
    ScratchDirectory tmp;
    WriteText(tmp / "many.ris", ManyRecords(records));
    // script(1) gives qxdb a terminal as stderr; stdout goes to a file.
    const std::string cmd = "cd '" + tmp.path() +
                            "' && script -qec '" QX_BINARY_DIR
                            "/qxdb build many.ris --out db >out.txt' /dev/null >term.txt 2>&1";
    // The -e option makes script return the exit status of qxdb; without it a failed build could
    // pass unnoticed here.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << records;
    const std::vector<uint8_t> term = ReadBytes(tmp / "term.txt");
    const std::string shown(term.begin(), term.end());
    // A search and not a comparison of the whole text, since what is written to a terminal can
    // carry carriage returns and other control characters.
    const bool progress = shown.find("10,001 references, building db") != std::string::npos;
    EXPECT_EQ(progress, records > 10000) << records << ": " << shown;
  }
}

}  // namespace
}  // namespace qxdb
