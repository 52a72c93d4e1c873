// The qxdb program from the outside: what its sources become in DOC.QX0 and
// INV.QX0, the bytes of the configuration and the headers it writes, its
// limits, and that a failed build names file and line and leaves nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
using testing::LE16;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::Shown;
using testing::WriteBytes;
using testing::WriteText;

// One RIS source and what the built database must hold for its only document, which gets number 5
// because records 0 to 4 come before the first document.
struct RisCase {
  const char* name;
  std::string ris;
  std::vector<std::string> lines;                // code page 437
  std::map<std::string, std::set<size_t>> keys;  // all kind-0 keys
};

// Builds the case in a directory of its own and compares whole maps, so a surplus key fails as
// well as a missing one. The ASSERT macros leave only this function, so a caller's loop goes on
// with the next case.
void ExpectRis(const RisCase& c) {
  ScratchDirectory tmp;
  WriteText(tmp / "in.ris", c.ris);
  std::string err;
  ASSERT_EQ(RunQxdb("build in.ris --keys keywords --layout plain --out db", tmp, &err), 0)
      << c.name << ": " << err;
  const auto docs = Documents(ReadBytes(tmp / "db/B/DOC.QX0"));
  // Must come before at(5), which would throw when the document is not there.
  ASSERT_EQ(docs.count(5), 1u) << c.name;
  EXPECT_EQ(docs.at(5), c.lines) << c.name;
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), c.keys) << c.name;
}

TEST(AuditRis, CitationTitleFirstThenAuthorsYearJournalAbstract) {
  // Both tag sets must give the same line order: title, authors joined by "; ", year and journal,
  // abstract. The dated year 1998/03/01/ shrinks to 1998, the UR field leaves no line, and "Stahl;
  // Beton" becomes two keys. Literals are split behind a hex escape where the next letter, such as
  // the c of "cke", would be read as one more hex digit.
  const RisCase cases[] = {
      {"main tags",
       "TY  - JOUR\nTI  - Die Brücke\nAU  - Meier, B.\nAU  - Schulz, C.\nPY  - 2001\n"
       "JO  - Bauwelt\nKW  - Brücke\nKW  - Stahl; Beton\nAB  - Kurz gefasst.\nER  - \n",
       {"Die Br\x81"
        "cke",
        "Meier, B.; Schulz, C.", "2001, Bauwelt", "Kurz gefasst."},
       {{"BETON", {5}},
        {"BR\x9A"
         "CKE",
         {5}},
        {"STAHL", {5}}}},
      {"other tags, byte order mark, CR LF, a dated year",
       "\xEF\xBB\xBFTY  - BOOK\r\nT1  - Titel eins\r\nA1  - Autor, A.\r\nY1  - 1998/03/01/\r\n"
       "T2  - Zeitschrift\r\nN2  - Kurz\r\nKW  - Wort\r\nUR  - http://x\r\nER  -\r\n",
       {"Titel eins", "Autor, A.", "1998, Zeitschrift", "Kurz"},
       {{"WORT", {5}}}},
  };
  for (const RisCase& c : cases) ExpectRis(c);
}

// An untagged line continues the field before it, a KW field too.
TEST(AuditRis, KeywordFieldContinuesOnUntaggedLines) {
  ExpectRis({"keyword continuation",
             "TY  - JOUR\nTI  - Titel\nKW  - Wort eins\nfortgesetzt\nER  - \n",
             {"Titel"},
             {{"EINS", {5}}, {"FORTGESETZT", {5}}, {"WORT", {5}}}});
}

TEST(AuditRis, AbstractIsWrappedAt78WithoutLosingAWord) {
  std::string abstract;
  // Numbered words make a lost, doubled or swapped word visible. They come to 409 characters with
  // their spaces, so at 78 to a line the abstract needs at least six lines.
  for (int i = 0; i < 60; ++i) abstract += (i ? " " : "") + std::string("Wort") + std::to_string(i);
  ScratchDirectory tmp;
  WriteText(tmp / "in.ris", "TY  - JOUR\nTI  - T\nAB  - " + abstract + "\nKW  - k\nER  - \n");
  ASSERT_EQ(RunQxdb("build in.ris --keys keywords --layout plain --out db", tmp), 0);
  const auto docs = Documents(ReadBytes(tmp / "db/B/DOC.QX0"));
  ASSERT_EQ(docs.count(5), 1u);
  const std::vector<std::string>& lines = docs.at(5);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "T");
  // Joining the lines behind the title with one space each must give the abstract back, which
  // holds only if every break replaces exactly one space and no word is split.
  std::string joined;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 78u) << lines[i];
    joined += (i > 1 ? " " : "") + lines[i];
  }
  EXPECT_EQ(joined, abstract);
}

// Follows three documents from two sources down to single bytes. The comment line before the first
// title is no text, the blank line inside the first document stays as an empty line, and the blank
// lines behind its keywords are not kept.
TEST(AuditPlain, DocumentsRecordsAndHeadersHaveTheirBytes) {
  ScratchDirectory tmp;
  // Long enough to overflow one record: each holds 256 bytes, 9 of header and 247 of text, so 311
  // bytes put 247 into record 6 and 64 into record 7.
  const std::string longLine(300, 'x');
  WriteText(tmp / "a.qxt",
            "# Kommentar\nTITEL: Erster\nZeile eins\n\nZeile drei\nSTICHWORTE: Haus; Baum\n"
            "STICHWORTE: haus\n\n\nTITEL: Zweiter\n" +
                longLine + "\nSTICHWORTE: Baum\n");
  WriteText(tmp / "b.qxt", "TITEL: Dritter\nSTICHWORTE: Haus\n");
  ASSERT_EQ(RunQxdb("build a.qxt b.qxt --keys keywords --layout plain --out db", tmp), 0);
  const std::vector<uint8_t> doc = ReadBytes(tmp / "db/B/DOC.QX0");
  // 5: one record; 6: "Zweiter" CR LF + 300 x + CR LF = 311 bytes, two records; 8: one.
  ASSERT_EQ(doc.size(), 9u * 256);
  // A document's number is the number of its first record, so the two records of document 6 make
  // the next one 8, and 7 is no document.
  const std::map<size_t, std::vector<std::string>> expected = {
      {5, {"Erster", "Zeile eins", "", "Zeile drei"}},
      {6, {"Zweiter", longLine}},
      {8, {"Dritter"}}};
  EXPECT_EQ(Documents(doc), expected);
  // Header values of one record: chunk counts from 1 within the document, next is the following
  // record or 0 at the end, and number repeats the document's number in every chunk. Record 7 is
  // thus chunk 2, next 0, number 6.
  struct Rec {
    size_t record, chunk, next, number;
  };
  for (const Rec& r : {Rec{5, 1, 0, 5}, Rec{6, 1, 7, 6}, Rec{7, 2, 0, 6}, Rec{8, 1, 0, 8}}) {
    const size_t at = r.record * 256;
    EXPECT_EQ(LE16(doc, at), r.chunk) << r.record;
    EXPECT_EQ(doc[at + 2], 0x20) << r.record;
    EXPECT_EQ(LE16(doc, at + 3), r.next) << r.record;
    EXPECT_EQ(LE16(doc, at + 5), 247u) << r.record;
    EXPECT_EQ(LE16(doc, at + 7), r.number) << r.record;
    // Only a last record is sure to have room left; in record 6 the text runs up to the final
    // byte.
    if (r.next == 0) {
      EXPECT_EQ(doc[at + 255], 0x1A) << "end mark fills the last record " << r.record;
    }
  }
  // Record 1 is left out because it carries the state fields checked below; the other records
  // before the first document stay zero.
  for (size_t r : {0, 2, 3, 4}) {
    EXPECT_EQ(std::vector<uint8_t>(doc.begin() + r * 256, doc.begin() + r * 256 + 256),
              std::vector<uint8_t>(256, 0))
        << "record " << r;
  }
  EXPECT_NE(LE16(doc, 256), 0u) << "indexState: the index is built";
  EXPECT_EQ(doc[256 + 8], 0) << "revisionState";
  const std::vector<uint8_t> access = ReadBytes(tmp / "db/B/ACCESS.QX0");
  ASSERT_EQ(access.size(), 512u);
  EXPECT_EQ(LE16(access, 0), 0u);
  EXPECT_EQ(LE16(access, 2), 0u);
  // The highest document number, not a count of documents: three documents, but number 8.
  EXPECT_EQ(LE16(access, 4), 8u) << "highestDocument";
  EXPECT_EQ(std::vector<uint8_t>(access.begin() + 12, access.begin() + 52),
            std::vector<uint8_t>(40, 0))
      << "hand-over slots free";
  // Without synonyms the file is still written, as a single record of zeros.
  EXPECT_EQ(ReadBytes(tmp / "db/B/TERM.QX0"), std::vector<uint8_t>(256, 0));
  EXPECT_FALSE(fs::exists(tmp / "db/B/BOOL.QX0"));
  EXPECT_FALSE(fs::exists(tmp / "db/B/DUMMY1.QX0"));
  // Keys ignore case and gather over documents and sources: Haus and haus of document 5 meet Haus
  // of document 8 from the second file.
  const std::map<std::string, std::set<size_t>> keys = {{"BAUM", {5, 6}}, {"HAUS", {5, 8}}};
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), keys);
}

// The values differ from the defaults, and several fill their field: EDITOR12 with its length byte
// takes 0x478 to 0x480, right up to the extension at 0x481, so a wrong offset or length shows in
// the neighbour.
TEST(AuditSettings, EveryOptionLandsInItsField) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: T\nSTICHWORTE: Haus\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db --drive c --line-end cr --hand-over-program EDITOR12 "
                    "--work-extension ABCDEFG --separator hex:1B5B324A --separator-name Trenn "
                    "--title-skip 258 --start-text hex:1B5B48 --clear-text 'äöü' "
                    "--hand-over-text 123456789012345",
                    tmp),
            0);
  EXPECT_TRUE(fs::exists(tmp / "db/C/INV.QX0"));
  const std::vector<uint8_t> s = ReadBytes(tmp / "db/QXSYS.COM");
  ASSERT_EQ(s.size(), 1280u);
  auto field = [&](size_t at, size_t n) { return std::string(s.begin() + at, s.begin() + at + n); };
  // Terminal texts have no length byte; they are filled up to 16 bytes with 0xFF. The 15
  // characters of the hand-over text leave room for just one such byte.
  auto text16 = [](const std::string& t) { return t + std::string(16 - t.size(), '\xFF'); };
  for (int c = 0; c < 256; ++c) EXPECT_EQ(s[c], c) << "display table is the identity";
  EXPECT_EQ(field(0x420, 16), text16("\x84\x94\x81"));
  EXPECT_EQ(field(0x430, 16), text16("123456789012345"));
  EXPECT_EQ(field(0x440, 16), text16("\x1B[H"));
  EXPECT_EQ(s[0x46F], 'C');
  EXPECT_EQ(s[0x477], 3);
  // Here the first byte is the length, and the literal is split since E would otherwise continue
  // the hex escape.
  EXPECT_EQ(field(0x478, 9),
            "\x08"
            "EDITOR12");
  EXPECT_EQ(field(0x481, 8),
            "\x07"
            "ABCDEFG");
  EXPECT_EQ(field(0x489, 5), "\x04\x1B[2J");
  EXPECT_EQ(field(0x490, 6), "\x05Trenn");
  // 258 is 0x0102, two different bytes, so a swapped byte order or a value cut to one byte fails.
  EXPECT_EQ(LE16(s, 0x497), 258u);
}

// Builds without any settings and checks what the configuration then holds, including the
// character table that EveryOptionLandsInItsField does not look at.
TEST(AuditSettings, DefaultsAndTheReaderTable) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: T\nSTICHWORTE: Haus\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  const std::vector<uint8_t> s = ReadBytes(tmp / "db/QXSYS.COM");
  ASSERT_EQ(s.size(), 1280u);
  auto field = [&](size_t at, size_t n) { return std::string(s.begin() + at, s.begin() + at + n); };
  for (size_t at : {0x420, 0x430, 0x440}) EXPECT_EQ(field(at, 16), std::string(16, '\xFF'));
  EXPECT_EQ(s[0x46F], 'B');
  EXPECT_EQ(s[0x477], 0) << "CR LF";
  EXPECT_EQ(field(0x478, 7), "\x06QXEDIT");
  EXPECT_EQ(field(0x481, 4), "\x03TXT");
  EXPECT_EQ(field(0x489, 2), "\x01\x0C");
  EXPECT_EQ(field(0x490, 3),
            "\x02"
            "FF");
  struct Entry {
    uint8_t c, cls, replacement;
  };
  // The table starts at 0x100 with two bytes for each character, class and then replacement: 0xE1
  // has its class at 0x2C2 and its replacement at 0x2C3.
  auto at = [&](uint8_t c) { return Entry{c, s[0x100 + 2 * c], s[0x101 + 2 * c]}; };
  for (const Entry& e : {Entry{'a', 1, 'A'}, Entry{'z', 1, 'Z'}, Entry{'A', 1, 'A'},
                         Entry{0x84, 1, 0x8E}, Entry{0x94, 1, 0x99}, Entry{0x81, 1, 0x9A},
                         Entry{0x82, 1, 0x90}, Entry{0xE1, 1, 0xE1}, Entry{'-', 2, '-'}}) {
    const Entry got = at(e.c);
    EXPECT_EQ(got.cls, e.cls) << "character " << int(e.c);
    EXPECT_EQ(got.replacement, e.replacement) << "character " << int(e.c);
  }
}

// Sources to write, the build arguments that use them, and the text the error must contain. The
// test adds --strict and --out itself.
struct FailingBuild {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string args;
  std::string message;  // part of stderr
};

// --strict: the first problem stops the build.
TEST(AuditErrors, BadInputNamesFileAndLineAndLeavesNothing) {
  // Line numbers count every line, blank ones and comments too: the bad keyword in b.qxt stands
  // behind a blank line and is reported at 3, the second Heim behind a comment at s.txt:3. The
  // start text has 16 characters, one more than the 15 that still fit.
  const FailingBuild cases[] = {
      {"keyword of hyphens",
       {{"a.qxt", "TITEL: T\nSTICHWORTE: Haus\n"}, {"b.qxt", "TITEL: U\n\nSTICHWORTE: a; --\n"}},
       "a.qxt b.qxt",
       "b.qxt:3:"},
      {"keyword of dropped characters",
       {{"a.ris", "TY  - JOUR\nTI  - a\nER  - \nTY  - JOUR\nTI  - b\nKW  - %%\nER  - \n"}},
       "a.ris",
       "a.ris:6:"},
      {"text before the first title", {{"a.qxt", "Text\nTITEL: x\n"}}, "a.qxt", "a.qxt:1:"},
      {"record not ended", {{"a.ris", "TY  - JOUR\nTI  - x\nKW  - k\n"}}, "a.ris", "a.ris"},
      {"record without title", {{"a.ris", "TY  - JOUR\nKW  - a\nER  - \n"}}, "a.ris", "a.ris:"},
      {"synonym in two groups",
       {{"a.qxt", "TITEL: T\nSTICHWORTE: Haus\n"}, {"s.txt", "Haus Heim\n# c\nHeim Bau\n"}},
       "a.qxt --synonyms s.txt",
       "s.txt:3:"},
      {"synonym group of one name",
       {{"a.qxt", "TITEL: T\nSTICHWORTE: Haus\n"}, {"s.txt", "Haus\n"}},
       "a.qxt --synonyms s.txt",
       "s.txt:1:"},
      {"missing source", {{"a.qxt", "TITEL: T\nSTICHWORTE: Haus\n"}}, "a.qxt nix.qxt", "nix.qxt"},
      {"no keyword at all", {{"a.qxt", "TITEL: T\n"}}, "a.qxt", "keyword"},
      {"terminal text too long",
       {{"a.qxt", "TITEL: T\nSTICHWORTE: Haus\n"}},
       "a.qxt --start-text 1234567890123456",
       "15"},
  };
  for (const FailingBuild& c : cases) {
    ScratchDirectory tmp;
    for (const auto& [name, text] : c.files) WriteText(tmp / name, text);
    std::string err;
    EXPECT_NE(RunQxdb("build " + c.args + " --strict --out db", tmp, &err), 0) << c.name;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    // Comparing all names, instead of only asking for db, also catches a temporary file or
    // directory under a name the test does not know. RunQxdb's own two output files are expected.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path())) left.insert(e.path().filename());
    std::set<std::string> expected = {"qxdb.out", "qxdb.err"};
    for (const auto& f : c.files) expected.insert(f.first);
    EXPECT_EQ(left, expected) << c.name << ": nothing else may be left";
  }
}

// Two ways a build must not destroy what is at its target: a rebuild that fails on its second
// source leaves the earlier index byte for byte, and a directory that holds something other than a
// database is refused even with good input.
TEST(AuditErrors, AFailedRebuildKeepsTheOldDatabaseAndOtherDirectoriesStay) {
  ScratchDirectory tmp;
  WriteText(tmp / "good.qxt", "TITEL: T\nSTICHWORTE: Haus\n");
  WriteText(tmp / "bad.qxt", "TITEL: T\nSTICHWORTE: %\n");
  ASSERT_EQ(RunQxdb("build good.qxt --out db", tmp), 0);
  const std::vector<uint8_t> inv = ReadBytes(tmp / "db/B/INV.QX0");
  EXPECT_NE(RunQxdb("build good.qxt bad.qxt --strict --out db", tmp), 0);
  EXPECT_EQ(ReadBytes(tmp / "db/B/INV.QX0"), inv);
  EXPECT_TRUE(fs::exists(tmp / "db/QXSYS.COM"));
  fs::create_directory(tmp / "other");
  WriteText(tmp / "other/keep.txt", "x");
  EXPECT_NE(RunQxdb("build good.qxt --out other", tmp), 0);
  EXPECT_EQ(ReadBytes(tmp / "other/keep.txt"), std::vector<uint8_t>{'x'});
  EXPECT_FALSE(fs::exists(tmp / "other/QXSYS.COM"));
}

// Documents start at record 5, so 32763 of one record each end exactly at 32767, and one more
// would need 32768.
TEST(AuditLimits, TheLastRecordMayBe32767AndNoFurther) {
  auto documents = [](int n, bool longLast) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "TITEL: D" + std::to_string(i) + "\nSTICHWORTE: K\n";
    // 250 characters exceed the 247 text bytes of a record, so this document takes two.
    if (longLast) s += "TITEL: L\n" + std::string(250, 'x') + "\nSTICHWORTE: K\n";
    return s;
  };
  struct Case {
    int documents;
    bool longLast;
    bool ok;
  };
  // With the long document last, 32762 short ones put its first record at 32767 and its second
  // past the limit; 32761 put it at 32766 and 32767, which fits.
  for (const Case& c : {Case{32763, false, true}, Case{32764, false, false},
                        Case{32762, true, false}, Case{32761, true, true}}) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", documents(c.documents, c.longLast));
    std::string err;
    const int rc = RunQxdb("build a.qxt --out db", tmp, &err);
    const std::string what = std::to_string(c.documents) + (c.longLast ? " + long" : "");
    if (!c.ok) {
      EXPECT_NE(rc, 0) << what;
      EXPECT_NE(err.find("a.qxt:"), std::string::npos) << what << ": " << err;
      EXPECT_FALSE(fs::exists(tmp / "db")) << what;
      continue;
    }
    ASSERT_EQ(rc, 0) << what << ": " << err;
    const std::vector<uint8_t> doc = ReadBytes(tmp / "db/B/DOC.QX0");
    // Records 0 to 32767, the same size for both accepted cases.
    EXPECT_EQ(doc.size(), 32768u * 256) << what;
    const size_t highest = LE16(ReadBytes(tmp / "db/B/ACCESS.QX0"), 4);
    // The long document's number is its first record, one below the last record of the file.
    EXPECT_EQ(highest, c.longLast ? 32766u : 32767u) << what;
    // The highest number must point at a first chunk, not at a continuation.
    EXPECT_EQ(LE16(doc, highest * 256), 1u) << what;
    // All documents share the key K; longLast adds 1 when true, so 32761 short ones and the long
    // one make 32762.
    EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")).at("K").size(),
              static_cast<size_t>(c.documents + c.longLast))
        << what;
  }
}

// Without --strict a dropped character is only a warning and the build succeeds: €uro loses its
// sign and is indexed as URO, while Łódź is converted to LODZ without a word on stderr.
TEST(AuditWarnings, CharactersOutsideTheCodePageAreConvertedOrDroppedWithFileAndLine) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", "TITEL: T\n\nSTICHWORTE: Łódź; €uro\n");
  std::string err;
  ASSERT_EQ(RunQxdb("build a.qxt --keys keywords --layout plain --out db", tmp, &err), 0) << err;
  EXPECT_NE(err.find("a.qxt:3: keyword '€uro': characters not in code page 437 dropped: '€'"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("Łódź"), std::string::npos) << "converted, no warning: " << err;
  const std::map<std::string, std::set<size_t>> keys = {{"URO", {5}}, {"LODZ", {5}}};
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")), keys);
}

}  // namespace
}  // namespace qxdb
