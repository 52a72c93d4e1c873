// qxdb export DIR --ris through the program: the round trip RIS -> database
// -> RIS, the texts the change register chooses, and what it does with a
// database the search program would stop at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "support/database_fixture.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::Shown;
using testing::WriteText;

// Returns the file's bytes unconverted, so that line ends and UTF-8 are compared exactly as
// written.
std::string Read(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// The map's keys are paths relative to dir, such as "B/DOC.QX0". The parent directories are made
// first because the drive's files lie one level below QXSYS.COM.
void WriteDatabase(const std::string& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [rel, bytes] : files) {
    const fs::path path = fs::path(dir) / rel;
    fs::create_directories(path.parent_path());
    WriteText(path.string(), bytes);
  }
}

// The keywords are chosen for how they turn into keys: two in one KW line, one with a hyphen, one
// of two words and one with ß. The second reference gives its title as T1 and has no authors.
const char kFixture[] =
    "TY  - JOUR\n"
    "TI  - Häuser am Fluss\n"
    "AU  - Kern, Anna\n"
    "AU  - Lutz, Bernd\n"
    "PY  - 1999\n"
    "JO  - Bauwelt\n"
    "KW  - Haus; Bahn-Hof\n"
    "KW  - Alte Welt\n"
    "AB  - Ein kurzer Text.\n"
    "ER  - \n"
    "\n"
    "TY  - BOOK\n"
    "T1  - Straßen und Brücken\n"
    "KW  - Straße\n"
    "ER  - \n";

// What the plain layout leaves of kFixture: the type is gone, and authors, year and journal have
// become text lines. "Haus; Bahn-Hof" and "Alte Welt" give four keys, written in alphabetical
// order and not in that of the source; ß has no capital here and stays.
const char kFixtureExported[] =
    "TY  - GEN\nID  - 5\nTI  - Häuser am Fluss\n"
    "U1  - Kern, Anna; Lutz, Bernd\nU1  - 1999, Bauwelt\nU1  - Ein kurzer Text.\n"
    "KW  - ALTE\nKW  - BAHNHOF\nKW  - HAUS\nKW  - WELT\nER  - \n\n"
    "TY  - GEN\nID  - 6\nTI  - Straßen und Brücken\nKW  - STRAßE\nER  - \n\n";

// The export is compared with fixed text first and then built again. Equal database files show
// that nothing the build uses was lost on the way, even though the exported records look different
// from the source.
TEST(RisExport, RoundTripKeepsTitlesTextsAndKeys) {
  ScratchDirectory tmp;
  WriteText(tmp / "fixture.ris", kFixture);
  std::string text;
  ASSERT_EQ(RunQxdb("build fixture.ris --keys keywords --layout plain --out db", tmp, &text), 0)
      << text;
  ASSERT_EQ(RunQxdb("export db --ris --out first.ris", tmp, &text), 0) << text;
  EXPECT_EQ(Read(tmp / "first.ris"), kFixtureExported);
  // With --out the standard output is free, so the summary goes there and begins with the file's
  // name.
  EXPECT_EQ(Read(tmp / "qxdb.out"),
            "first.ris: 2 documents from db (0 deleted, 0 with a "
            "replacement text)\n");

  // The same key sources and layout, which DOC.QX0's header keeps.
  ASSERT_EQ(RunQxdb("build first.ris --keys keywords --layout plain --out again", tmp, &text), 0)
      << text;
  for (const char* file : {"B/DOC.QX0", "B/INV.QX0", "B/ACCESS.QX0", "QXSYS.COM"}) {
    EXPECT_EQ(ReadBytes(tmp / ("db/" + std::string(file))),
              ReadBytes(tmp / ("again/" + std::string(file))))
        << file;
  }
  // Without --out the records are the standard output.
  ASSERT_EQ(RunQxdb("export again --ris", tmp, &text), 0) << text;
  EXPECT_EQ(Read(tmp / "qxdb.out"), kFixtureExported);
  // Here the summary moves to the error output, which keeps the records on the standard output
  // unmixed.
  EXPECT_EQ(text, "qxdb: 2 documents from again (0 deleted, 0 with a replacement text)\n");
}

// Documents 5 to 10 and what the change register says of them: 6 has a
// replacement text, 7 too and is deleted, 8 is added and deleted, 9 has two
// entries (the first, "deleted", stands; the second would name 6's
// replacement), 10 is added with its text in DOC.QX0.
std::map<std::string, std::string> RegisterDatabase() {
  qxtest::DatabaseOptions o;
  // The first line of each text is its title in the export, and what follows becomes U1 lines, as
  // with "alt" of document 5.
  o.documents = {{5, "FUENF\r\nalt\r\n"}, {6, "SECHS\r\n"}, {7, "SIEBEN\r\n"},
                 {8, "ACHT\r\n"},         {9, "NEUN\r\n"},  {10, "ZEHN\r\n"}};
  o.replacements = {{6, "SECHS NEU\r\nneu\r\n"}, {7, "SIEBEN NEU\r\n"}};
  // Each entry gives document number, TERM.QX0 record and status. Record 1 holds 6's replacement,
  // so an export that followed 9's second entry would print "SECHS NEU" in place of "NEUN".
  o.extraEntries = {{8, 0, 'I'}, {9, 0, 'D'}, {9, 1, 'C'}, {10, 0, 'A'}};
  // ALTX has no documents of its own and only refers to ALT, by a length byte and the name, so no
  // KW line may show it. The literal is split after \x03 because the A would otherwise be read as
  // a further hex digit.
  o.keywords = {{"ALT", 0, {5, 9}},
                {"ALTX",
                 3,
                 {},
                 "\x03"
                 "ALT",
                 1},
                {"NEU", 0, {6, 7}}};
  std::map<std::string, std::string> files = qxtest::MinimalDatabase(o);
  // Entries are 8 bytes long and start at offset 512 with that of document 6. The one of 7
  // therefore starts at 520, and its status byte is at 526. The change turns a replaced document
  // into one that is deleted as well and keeps its replacement text.
  files["B/ACCESS.QX0"][512 + 8 + 6] = 'D';  // 7's entry
  return files;
}

// Deleted documents are exported too and differ only by the N1 line with their status. Document 7
// shows both effects at once, the replacement text and the mark. The tests below derive their own
// expectations by cutting pieces out of this string.
const char kRegisterExported[] =
    "TY  - GEN\nID  - 5\nTI  - FUENF\nU1  - alt\nKW  - ALT\nER  - \n\n"
    "TY  - GEN\nID  - 6\nTI  - SECHS NEU\nU1  - neu\nKW  - NEU\nER  - \n\n"
    "TY  - GEN\nID  - 7\nTI  - SIEBEN NEU\nKW  - NEU\nN1  - deleted (status D)\nER  - \n\n"
    "TY  - GEN\nID  - 8\nTI  - ACHT\nN1  - deleted (status I)\nER  - \n\n"
    "TY  - GEN\nID  - 9\nTI  - NEUN\nKW  - ALT\nN1  - deleted (status D)\nER  - \n\n"
    "TY  - GEN\nID  - 10\nTI  - ZEHN\nER  - \n\n";

// Texts of another layout than the labelled one, with what LaTeX would take
// as markup and lines whose blanks count, through BibTeX and back.
TEST(RisExport, BibtexRoundTripKeepsTitlesTextsAndKeys) {
  ScratchDirectory tmp;
  // The added reference has an opening brace without its partner in the title and a closing one in
  // the last line, so neither value balances by itself. The U1 lines carry leading, inner and
  // trailing blanks and one is empty, all of which must survive. The newline in front closes off
  // the fixture's last record with a blank line.
  WriteText(tmp / "fixture.ris", std::string(kFixture) +
                                     "\nTY  - GEN\nTI  - {Klammer -- 50% & $_x\n"
                                     "U1  -   eingerückt  \\ ~ ^ `a` ''b''\nU1  - \n"
                                     "U1  - Ende } \nKW  - C++\nER  - \n");
  std::string text;
  // Neither build names key sources or a layout, so both use the defaults and their headers can
  // agree.
  ASSERT_EQ(RunQxdb("build fixture.ris --out db", tmp, &text), 0) << text;
  ASSERT_EQ(RunQxdb("export db --bibtex --out first.bib", tmp, &text), 0) << text;
  ASSERT_EQ(RunQxdb("build first.bib --out again", tmp, &text), 0) << text;
  // The .bib file itself is not compared with fixed text here. What counts is that the database
  // built from it has the same bytes as the first.
  for (const char* file : {"B/DOC.QX0", "B/INV.QX0", "B/ACCESS.QX0", "QXSYS.COM"}) {
    EXPECT_EQ(ReadBytes(tmp / ("db/" + std::string(file))),
              ReadBytes(tmp / ("again/" + std::string(file))))
        << file;
  }
}

// A catalogue's references, built into the labelled layout, come back from
// each format build reads into the same texts and keys: every field, a
// wrapped author list and abstract, a keyword with a comma, a text without
// the layout and a title with keys alone. Lines given as they stand behind
// the fields come back through RIS (U1); BibTeX gives them to the reference
// manager as a note only.
TEST(RisExport, LabelledRoundTripThroughEachFormat) {
  // The first title collects characters that LaTeX or BibTeX treat specially, and the author list
  // and abstract are long enough to be wrapped. The GEN record's U1 line with extra blanks must
  // come back with them.
  const std::string catalogue =
      "TY  - JOUR\nTI  - Die Stadtbibliothek: {Klammern} -- 50% & $ \\ ~ ^ `x` \"y\"\n"
      "AU  - Neubauer, Karin\nAU  - Hofmann-Kranz, Clemens Maria\nAU  - van der Berg, Jan\n"
      "AU  - Oberhauser-Weidenfeld, Theodora\nPY  - 1998\nJO  - Ärztliche Praxisblätter, N. F.\n"
      "VL  - 12\nIS  - 3\nSP  - 45\nEP  - 67\nDO  - https://doi.org/10.1000/xyz_1\n"
      "UR  - https://example.org/a?b=c&d=50%25\nLA  - German\nKW  - Stadt\n"
      "KW  - Heart, artificial\nAB  - Die Verfasser beschreiben, wie eine Bibliothek sich "
      "wandelt, und zwar über viele Zeilen hinweg, damit das Abstract umbrochen wird.\nER  - \n\n"
      "TY  - CHAP\nTI  - Ein Kapitel\nAU  - Lutz, Bernd\nA2  - Berg, Uta\nT2  - Sammelband\n"
      "SP  - 7\nPB  - Hanser\nCY  - München\nSN  - 3-446-12345-6\nER  - \n\n"
      "TY  - THES\nTI  - Eine Arbeit\nAU  - Kern, Anna\nPY  - 2001\nKW  - Heart, artificial\n"
      "ER  - \n\n"
      "TY  - GEN\nTI  - Alte Notiz\nU1  - Lutz, Bernd\nU1  -   1990,  Stadtbote\nKW  - STADT\n"
      "ER  - \n\n"
      "TY  - GEN\nTI  - Nur Titel\nKW  - Titelwort\nER  - \n";
  // Kept apart from the catalogue so that only the RIS case gets it.
  const std::string behind =
      "TY  - ELEC\nTI  - Seite\nUR  - https://example.org\n"
      "U1  - eine Zeile, wie sie steht\nER  - \n";
  const struct {
    const char* format;
    const char* source;
    std::string references;
    // Equal database bytes would not tell whether the reference was written as fields or as plain
    // text lines. Finding this piece in the export shows that the labelled text was taken apart
    // again: the source's JO comes out as T2 in RIS and as journal in BibTeX.
    const char* field;  // one the record of the first reference holds
  } cases[] = {{"--ris", "again.ris", catalogue + "\n" + behind,
                "\nT2  - Ärztliche Praxisblätter, N. F.\nVL  - 12\n"},
               {"--bibtex", "again.bib", catalogue,
                "\n  journal = {Ärztliche Praxisblätter, N. F.},\n  volume = {12},\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // A new directory for each format, so that "db" and "again" cannot be left over from the case
    // before.
    ScratchDirectory tmp;
    WriteText(tmp / "catalogue.ris", c.references);
    std::string text;
    ASSERT_EQ(RunQxdb("build catalogue.ris --out db", tmp, &text), 0) << text;
    ASSERT_EQ(RunQxdb(std::string("export db ") + c.format + " --out " + c.source, tmp, &text), 0)
        << text;
    EXPECT_NE(Read(tmp / c.source).find(c.field), std::string::npos) << Read(tmp / c.source);
    ASSERT_EQ(RunQxdb(std::string("build ") + c.source + " --out again", tmp, &text), 0) << text;
    // If the files differ, the whole exported source is printed along with the name, since the
    // bytes alone would not show which field went wrong.
    for (const char* file : {"B/DOC.QX0", "B/INV.QX0"}) {
      EXPECT_EQ(ReadBytes(tmp / ("db/" + std::string(file))),
                ReadBytes(tmp / ("again/" + std::string(file))))
          << file << "\n"
          << Read(tmp / c.source);
    }
  }
}

// Documents 7, 8 and 9 are the 3 deleted ones, 6 and 7 the 2 with a replacement text. As 7 is
// counted in both, the numbers in the summary do not add up to a partition of the 6 documents.
TEST(RisExport, TextsComeThroughTheChangeRegister) {
  ScratchDirectory tmp;
  WriteDatabase(tmp / "db", RegisterDatabase());
  std::string text;
  ASSERT_EQ(RunQxdb("export db --ris --out r.ris", tmp, &text), 0) << text;
  EXPECT_EQ(Read(tmp / "r.ris"), kRegisterExported);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Read(tmp / "qxdb.out"),
            "r.ris: 6 documents from db (3 deleted, 2 with a replacement text)\n");
}

// One text is damaged per case. The export goes on with the others, names the skipped one in a
// warning and ends with status 3, which sets it apart from a refused database (1) and wrong usage
// (2).
TEST(RisExport, ATextTheProgramCannotReadIsSkipped) {
  struct Case {
    const char* name;
    std::string file;  // what changes, at offset
    size_t offset;
    std::string bytes;
    int document;  // the one skipped
    std::string warning;
  };
  // DOC.QX0 has records of 256 bytes and document 5 begins at record 5. The second argument of
  // TextRecord is the next record: 5 points back to the record itself, 300 lies behind the file's
  // end. Offset 512 + 2 is the record number in 6's register entry. TERM.QX0 record 1, at 256,
  // gets the kind 2 in place of 1 and so no longer begins a text.
  const Case cases[] = {
      {"a chain back into itself", "B/DOC.QX0", 5 * 256, qxtest::TextRecord(1, 5, 5, "F\r\n"), 5,
       "document 5: Schreib/Lesefehler auf Datei: B:DOC.QX0  30"},
      {"a next behind the end of the file", "B/DOC.QX0", 5 * 256,
       qxtest::TextRecord(1, 300, 5, "F\r\n"), 5,
       "document 5: Schreib/Lesefehler auf Datei: B:DOC.QX0   1"},
      {"a replacement record above 32767", "B/ACCESS.QX0", 512 + 2, qxtest::LE16(40000), 6,
       "document 6: Schreib/Lesefehler auf Datei: B:TERM.QX0  30"},
      {"a replacement that begins no text", "B/TERM.QX0", 256, qxtest::TextRecord(2, 0, 6, "X"), 6,
       "document 6: TERM.QX0 record 1, its replacement text, begins no text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory tmp;
    std::map<std::string, std::string> files = RegisterDatabase();
    // As many bytes are replaced as are put in, so the file keeps its length and the damage is the
    // only difference.
    files[c.file].replace(c.offset, c.bytes.size(), c.bytes);
    WriteDatabase(tmp / "db", files);
    std::string text;
    EXPECT_EQ(RunQxdb("export db --ris", tmp, &text), 3);
    // The deleted ones stay at 3 because neither 5 nor 6 is deleted. Skipping 6 takes one
    // replacement text with it and leaves only that of 7; skipping 5 leaves both.
    EXPECT_EQ(text, "qxdb: warning: " + c.warning + "; skipped\nqxdb: 5 documents from db (3 " +
                        "deleted, " + (c.document == 6 ? "1" : "2") +
                        " with a replacement text, 1 skipped)\n");
    std::string expected = kRegisterExported;
    // The line end belongs to the search text, so that a number cannot match the beginning of a
    // longer one.
    const std::string id = "TY  - GEN\nID  - " + std::to_string(c.document) + "\n";
    const size_t at = expected.find(id);
    // Cuts the skipped record out of the full export, up to the TY line of the next. The search
    // starts behind the id because the record's own TY line would be found otherwise.
    expected.erase(at, expected.find("TY  - ", at + id.size()) - at);
    EXPECT_EQ(Read(tmp / "qxdb.out"), expected);
  }
}

// What the search would stop at fails the export, and nothing is written.
TEST(RisExport, ADatabaseTheSearchWouldStopAtIsRefused) {
  struct Case {
    const char* name;
    // Edits the files in memory before they are written, by removing one, changing a field or
    // shortening it.
    std::function<void(std::map<std::string, std::string>&)> change;
    std::string error;
  };
  // The first two take away files the export cannot do without. The others leave the files in
  // place with contents that contradict themselves: an entry count of 65 where 64 entries of 8
  // bytes fill a block of 512, a used length of 600 in a leaf, and an index cut off after two
  // blocks. A damaged INV.QX0 is refused, whereas a missing one only costs the keywords, as the
  // test of the warnings shows.
  const Case cases[] = {
      {"no QXSYS.COM", [](auto& f) { f.erase("QXSYS.COM"); },
       "db: no readable QXSYS.COM: Schreib/Lesefehler auf Datei: QXSYS.COM"},
      {"no DOC.QX0", [](auto& f) { f.erase("B/DOC.QX0"); },
       "db: Fehler beim Öffnen der Datei: B:DOC.QX0 255"},
      {"more entries than records", [](auto& f) { qxtest::PutLE16At(f["B/ACCESS.QX0"], 0, 65); },
       "db: Schreib/Lesefehler auf Datei: B:ACCESS.QX0  30"},
      {"a leaf's used length above 500",
       [](auto& f) { qxtest::PutLE16At(f["B/INV.QX0"], 512 + 2, 600); },
       "B:INV.QX0: Schreib/Lesefehler auf Datei: B:INV.QX0  30"},
      {"no end block behind the leaves", [](auto& f) { f["B/INV.QX0"].resize(2 * 512); },
       "B:INV.QX0: Schreib/Lesefehler auf Datei: B:INV.QX0   1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory tmp;
    std::map<std::string, std::string> files = RegisterDatabase();
    c.change(files);
    WriteDatabase(tmp / "db", files);
    std::string text;
    EXPECT_EQ(RunQxdb("export db --ris --out r.ris", tmp, &text), 1);
    EXPECT_EQ(text, "qxdb: " + c.error + "\n");
    // The directory may hold only the database and the two files in which the helper keeps the
    // program's output. Even an r.ris that is empty or half written would fail the comparison.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path())) {
      left.push_back(e.path().filename().string());
    }
    // The order in which a directory is listed is not specified, so the names are sorted first.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"db", "qxdb.err", "qxdb.out"}));
  }
}

// These states do not stop the export: the status stays 0, the texts are written in full, and a
// warning tells what is doubtful or left out.
TEST(RisExport, WarnsOfWhatTheProgramWouldNotUse) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, std::string>&)> change;
    std::string warning;
    // False where the index cannot be used, so that the expected records have no KW lines.
    bool keys;
  };
  // Record 1 of DOC.QX0, at offset 256, holds indexState in its first byte and revisionState 8
  // bytes on. The slots of ACCESS.QX0 are 5 bytes each from offset 12, which puts slot 3 at 27.
  // With highestDocument set to 14 and 10 as the last document, the numbers 11 to 14 have no text,
  // hence the 4 in the warning.
  const Case cases[] = {
      {"an index to be rebuilt first", [](auto& f) { f["B/DOC.QX0"][256] = 0; },
       "DOC.QX0 says the index must be rebuilt first (indexState 0): no keywords written", false},
      {"no INV.QX0", [](auto& f) { f.erase("B/INV.QX0"); },
       "B:INV.QX0 missing: no keywords written", false},
      {"a revision that ended abnormally", [](auto& f) { f["B/DOC.QX0"][256 + 8] = 1; },
       "DOC.QX0: the last revision ended abnormally (revisionState 1); qxsuche will not start "
       "on it",
       true},
      {"a text that has not come back", [](auto& f) { f["B/ACCESS.QX0"][12 + 5 * 3] = 8; },
       "document 8 is handed over (slot 3) and its edited text has not come back: the text "
       "written is the one before",
       true},
      {"numbers behind the end of DOC.QX0",
       [](auto& f) { qxtest::PutLE16At(f["B/ACCESS.QX0"], 4, 14); },
       "ACCESS.QX0: 4 document numbers up to highestDocument lie behind the end of DOC.QX0 and "
       "have no text",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory tmp;
    std::map<std::string, std::string> files = RegisterDatabase();
    c.change(files);
    WriteDatabase(tmp / "db", files);
    std::string text;
    EXPECT_EQ(RunQxdb("export db --ris", tmp, &text), 0);
    // Only the first line is compared, because the summary follows the warning on the same stream.
    EXPECT_EQ(text.substr(0, text.find('\n')), "qxdb: warning: " + c.warning);
    std::string expected = kRegisterExported;
    if (!c.keys) {
      // Each pass removes one KW line with its line end and searches again from the start, until
      // none is left.
      for (size_t k; (k = expected.find("KW  - ")) != std::string::npos;) {
        expected.erase(k, expected.find('\n', k) + 1 - k);
      }
    }
    EXPECT_EQ(Read(tmp / "qxdb.out"), expected);
  }
}

// No database is created, so status 2 instead of 1 shows that the arguments are refused before
// "db" is opened. The cases include --out without a file name and --bib, which is not accepted as
// a short form of --bibtex.
TEST(RisExport, UsageErrors) {
  ScratchDirectory tmp;
  std::string text;
  for (const char* args :
       {"export", "export db", "export --ris", "export a b --ris", "export db --ris --out",
        "export db --bib", "export db --ris --bibtex", "export db --text"}) {
    EXPECT_EQ(RunQxdb(args, tmp, &text), 2) << args;
    EXPECT_NE(text, "") << args;
  }
  EXPECT_EQ(RunQxdb("export --help", tmp, &text, Shown::kAll), 0);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "usage: qxdb export DIR --ris|--bibtex|--csl-json [--out FILE]");
}

}  // namespace
}  // namespace qxdb
