// qxdb build on files as literature databases and reference managers export
// them: a line per file, the totals last, what a file that gave nothing looks
// like, and the documents made of exporters' BibTeX and of records without a
// title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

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
using testing::WriteBytes;
using testing::WriteText;

const fs::path kFixtures = fs::path(QX_SOURCE_DIR) / "tests/tools/qxdb/fixtures";
// The exports in the shapes of the databases and reference managers.
constexpr const char* kExports[] = {"savedrecs.bib",   "scopus.bib",    "endnote.bib",
                                    "parentheses.bib", "sets.biblatex", "jabref.bib",
                                    "titleless.ris",   "junk.ris"};

// Keeps one finished run by value, so a test can still compare its status and output after a later
// run in the same directory.
struct BuildRun {
  int status;
  std::string out, err;
};

BuildRun Build(const ScratchDirectory& tmp, const std::string& args) {
  BuildRun r;
  r.status = RunQxdb("build " + args, tmp, &r.err);
  const std::vector<uint8_t> out = ReadBytes(tmp / "qxdb.out");
  r.out.assign(out.begin(), out.end());
  return r;
}

// The fixtures in the directory, and scopus.bib once more as UTF-16 with its
// byte order mark (it is ASCII).
void CopyExports(const ScratchDirectory& tmp) {
  // copy_file without options fails when the target exists, so CopyExports can run once per
  // scratch directory.
  for (const char* name : kExports) fs::copy_file(kFixtures / name, tmp / name);
  // FF FE marks little-endian order, so every ASCII byte is followed by a zero byte: '@' (0x40)
  // becomes 40 00. A byte above 0x7F in the fixture would come out as a wrong character.
  std::vector<uint8_t> utf16 = {0xFF, 0xFE};
  for (uint8_t b : ReadBytes((kFixtures / "scopus.bib").string())) {
    utf16.push_back(b);
    utf16.push_back(0);
  }
  WriteBytes(tmp / "scopus16.bib", utf16);
}

// The documents' titles (their first lines), in code page 437.
std::vector<std::string> Titles(const ScratchDirectory& tmp, const std::string& db) {
  std::vector<std::string> titles;
  for (const auto& [record, lines] : Documents(ReadBytes(tmp / (db + "/B/DOC.QX0")))) {
    // A document without lines still adds an entry, so that the titles after it keep their
    // positions.
    titles.push_back(lines.empty() ? "" : lines[0]);
  }
  return titles;
}

TEST(ExportSummary, ALinePerFileThenTheTotals) {
  ScratchDirectory tmp;
  CopyExports(tmp);
  const BuildRun r = Build(tmp,
                           "savedrecs.bib scopus.bib scopus16.bib endnote.bib parentheses.bib "
                           "sets.biblatex jabref.bib titleless.ris junk.ris --out db");
  // Status 3 stands for a database built with records skipped, here the one at titleless.ris:6.
  EXPECT_EQ(r.status, 3) << r.err;
  // The files give 2+1+1+2+1+2+1+2 = 12 references; junk.ris adds none but counts among the 9
  // files. Seven references lack keywords yet only one lacks any key, because keys also come from
  // other parts of a record here.
  EXPECT_EQ(r.out,
            "savedrecs.bib: 2 read, 0 skipped\n"
            "scopus.bib: 1 read, 0 skipped\n"
            "scopus16.bib: 1 read, 0 skipped\n"
            "endnote.bib: 2 read, 0 skipped\n"
            "parentheses.bib: 1 read, 0 skipped\n"
            "sets.biblatex: 2 read, 0 skipped\n"
            "jabref.bib: 1 read, 0 skipped\n"
            "titleless.ris: 2 read, 1 skipped\n"
            "no reference read from junk.ris: no TY line; is it RIS? it looks like an HTML page "
            "(\"<html><body>Your session has expired. Pl...\")\n"
            "12 references from 9 files, 1 skipped, 7 without keywords\n"
            "1 reference without any key: no search finds them; give them keywords (RIS KW, "
            "BibTeX keywords, qxt STICHWORTE:)\n"
            "12 documents, 50 keys\n"
            "database in db; open it with: qxsuche db\n");
  // The order of the warnings is compared too: the dropped euro sign of jabref.bib comes last,
  // although that file stands before titleless.ris on the command line. What is said of junk.ris
  // goes to standard output and must not appear here.
  EXPECT_EQ(r.err,
            "qxdb: warning: savedrecs.bib:38: field keywords skipped: its value runs on past the "
            "end of the entry (unbalanced braces); the entry is kept\n"
            "qxdb: warning: titleless.ris:6: record skipped: without title and nothing to stand "
            "in for it (no abstract, note, keywords, source, DOI or URL)\n"
            "qxdb: warning: jabref.bib:5: title '\u00DCber die Gr\u00F6\u00DFe \u201Egro\u00DFer"
            "\u201C Kataloge \u2013 1 \u20AC': characters not in code page 437 dropped: "
            "'\u20AC'\n");
  const std::vector<std::string> titles = Titles(tmp, "db");
  // Documents follow the order of the command line, and the title of scopus.bib appears twice
  // because its UTF-16 copy is not merged with it. A hex escape in C++ takes in every hex digit
  // after it, so the literals are split before "b" and "e": "\x9A" followed directly by "ber"
  // would be read as one longer escape.
  const std::vector<std::string> expected = {
      "Open access in German university libraries: costs & benefits",
      "Parsing bibliographic data",
      "HINoV: A new model to improve market segment definition by identifying noisy variables",
      "HINoV: A new model to improve market segment definition by identifying noisy variables",
      "Die Katalogisierung von Zeitschriften",
      "Einf\x81hrung in die Sacherschlie\xE1ung",
      "Klammern statt geschweifter",
      "Erster Band",
      "Zweiter Band",
      "\x9A"
      "ber die Gr\x94\xE1"
      "e ,,gro\xE1"
      "er\" Kataloge - 1 ",
      "[ohne Titel] Dieser Beitrag untersucht die Erschlie\xE1ung von ...",
      "[ohne Titel] doi:10.1000/xyz123"};
  EXPECT_EQ(titles, expected);
  // A stand-in title gives no keys: its mark would find every such record.
  const auto keys = Keys(ReadBytes(tmp / "db/B/INV.QX0"));
  EXPECT_EQ(keys.count("OHNE") + keys.count("TITEL") + keys.count("DOI"), 0u);
  // An ASSERT, because at() on the next line would throw if the key were missing.
  ASSERT_EQ(keys.count("ERSCHLIE\xE1UNG"), 1u) << "the keyword of the stand-in record";
  EXPECT_EQ(keys.at("ERSCHLIE\xE1UNG").size(), 1u);
}

// Four sources fail in different ways: no RIS at all, two records skipped, one record skipped, and
// an empty file. Each must get its own explanation on standard output, with no totals after them.
TEST(ExportSummary, ABuildThatReadNothingSaysSoAndWritesNothing) {
  ScratchDirectory tmp;
  CopyExports(tmp);
  WriteText(tmp / "authors.ris",
            "TY  - JOUR\nAU  - Niemand\nER  - \n\nTY  - JOUR\nPY  - 2001\nER  - \n");
  // A single skipped record checks the singular wording, against "all its 2 records" for
  // authors.ris.
  WriteText(tmp / "one.bib", "@misc{k, author = {Niemand}}\n");
  WriteText(tmp / "empty.bib", "");
  const BuildRun r = Build(tmp, "junk.ris authors.ris one.bib empty.bib --out db");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "no reference read from junk.ris: no TY line; is it RIS? it looks like an HTML page "
            "(\"<html><body>Your session has expired. Pl...\")\n"
            "no reference read from authors.ris: all its 2 records were skipped (the warnings "
            "say why)\n"
            "no reference read from one.bib: its record was skipped (the warnings say why)\n"
            "no reference read from empty.bib: no @type{...} entry; is it BibTeX? it is empty\n");
  EXPECT_NE(r.err.find("qxdb: warning: authors.ris:5: record skipped: without title"),
            std::string::npos)
      << r.err;
  // Warnings begin with "qxdb: " as well, so rfind is needed to cut out the last message.
  EXPECT_EQ(r.err.substr(r.err.rfind("qxdb: ")),
            "qxdb: no reference read from any source; no database written\n");
  EXPECT_FALSE(fs::exists(tmp / "db"));

  // With a single source the message says "the source" instead of "any source". Nothing is skipped
  // here, so it is the whole of the error output.
  const BuildRun one = Build(tmp, "junk.ris --out db");
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err, "qxdb: no reference read from the source; no database written\n");
  EXPECT_FALSE(fs::exists(tmp / "db"));
}

TEST(ExportSummary, EncodingsAndFormatsOfExports) {
  ScratchDirectory tmp;
  CopyExports(tmp);
  // A stand-in is no problem for --strict; the record of nothing is.
  WriteText(tmp / "abstract.ris", "TY  - JOUR\nAB  - Nur eine Zusammenfassung.\nER  - \n");
  // The euro sign in the title of jabref.bib is still dropped, so status 0 also shows that
  // --strict accepts a lost character.
  const BuildRun strict = Build(tmp, "abstract.ris jabref.bib sets.biblatex --strict --out db");
  EXPECT_EQ(strict.status, 0) << strict.err;
  EXPECT_EQ(Titles(tmp, "db"), (std::vector<std::string>{"[ohne Titel] Nur eine Zusammenfassung.",
                                                         "\x9A"
                                                         "ber die Gr\x94\xE1"
                                                         "e ,,gro\xE1"
                                                         "er\" Kataloge - 1 ",
                                                         "Erster Band", "Zweiter Band"}));
  // The file's own encoding line wins over --encoding; one qxdb cannot read
  // is refused with its line.
  const BuildRun latin = Build(tmp, "jabref.bib --encoding latin1 --out db2");
  EXPECT_EQ(latin.status, 0) << latin.err;
  // Latin-1 has no low quotation mark, en dash or euro sign, so getting the same title as above
  // shows that --encoding latin1 was not applied.
  EXPECT_EQ(Titles(tmp, "db2"), (std::vector<std::string>{"\x9A"
                                                          "ber die Gr\x94\xE1"
                                                          "e ,,gro\xE1"
                                                          "er\" Kataloge - 1 "}));
  // The entry itself is well formed, so the refusal can come only from the encoding line.
  WriteText(tmp / "big5.bib", "% Encoding: Big5\n@misc{k, title = {T}}\n");
  const BuildRun big5 = Build(tmp, "big5.bib --out db3");
  EXPECT_EQ(big5.status, 1);
  EXPECT_EQ(big5.err,
            "qxdb: big5.bib:1: the file says \"% Encoding: Big5\"; qxdb reads UTF-8, ISO-8859-1 "
            "and windows-1252 (convert it to UTF-8 first)\n");
  // BibTeX in a .txt file, by its content, with its encoding line.
  fs::copy_file(tmp / "jabref.bib", tmp / "jabref.txt");
  const BuildRun txt = Build(tmp, "jabref.txt --out db4");
  EXPECT_EQ(txt.status, 0) << txt.err;
  // Comparing up to the first line end leaves out the totals, which are not the point here.
  EXPECT_EQ(txt.out.substr(0, txt.out.find('\n')), "jabref.txt: 1 read, 0 skipped");
}

}  // namespace
}  // namespace qxdb
