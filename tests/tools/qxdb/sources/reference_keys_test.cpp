// Keys from the fields a catalogue indexes: the words of the authors' and
// editors' family names, the title's words without stop words, and the
// keywords; --keys chooses among them, and the summary counts references
// that no key finds.
#include "qxdb/sources/reference_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/qxdb/built_files.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

using testing::Keys;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::WriteText;
using KeyMap = std::map<std::string, std::set<size_t>>;

// Turns the bytes of a file into a string, so that the tests can search the output of a qxdb run,
// kept in qxdb.out, for whole sentences. The indexes themselves are compared as bytes or as key
// maps instead.
std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// With a comma the words before it are the family name; without one the last word is taken, after
// a suffix such as "Jr." or bare initials as in "Smith JA" are passed over. Particles go in either
// case of letters, "van der" as well as "De", unless nothing else would remain: "Van, Anna" keeps
// "Van". A space splits a name into two keys, a hyphen does not.
TEST(ReferenceKeys, TheWordsOfAFamilyNameWithoutItsParticles) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Neubauer, Karin", {"Neubauer"}},
      {"van der Berg, Jan", {"Berg"}},
      {"von Goethe, Johann Wolfgang", {"Goethe"}},
      {"De Vries, Hugo", {"Vries"}},
      {"García Márquez, Gabriel", {"García", "Márquez"}},
      {"Müller-Lüdenscheidt, Hans", {"Müller-Lüdenscheidt"}},
      {"Ludwig van Beethoven", {"Beethoven"}},
      {"Donald E. Knuth", {"Knuth"}},
      {"Martin Luther King Jr.", {"King"}},
      {"Smith JA", {"Smith"}},
      {"Aristoteles", {"Aristoteles"}},
      {"Van, Anna", {"Van"}},
      {"et al.", {}},
      {"u. a.", {}},
      {"  ", {}},
  };
  for (const auto& [name, words] : cases) EXPECT_EQ(FamilyNameWords(name), words) << name;
}

// Each of the four files holds one reference, and the index numbers them from 5 in the order of
// the command line: a.ris is 5, b.bib 6 and c.qxt 7. The title in d.ris consists of stop words and
// it has neither author nor keyword, so it is the one without a key. Changing the order of the
// files changes the numbers expected below.
TEST(ReferenceKeys, KeysChosenByTheirSourcesAndTheReferencesThatHaveNone) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.ris",
            "TY  - JOUR\nTI  - Die Brücke über den Fluss\nAU  - van der Berg, Jan\n"
            "AU  - Lloyd Webber, Andrew\nLA  - ger\nKW  - Stahlbau\nER  - \n");
  WriteText(tmp / "b.bib",
            "@book{k, title = {The war of the worlds}, author = {Ludwig van Beethoven},\n"
            "  editor = {Roth, Eva}, language = {english}}\n");
  WriteText(tmp / "c.qxt", "TITEL: Der Garten\nVerfasser: de la Cruz, Ana\n\nText\n");
  WriteText(tmp / "d.ris", "TY  - JOUR\nTI  - Die und das\nER  - \n");

  std::string err;
  ASSERT_EQ(RunQxdb("build a.ris b.bib c.qxt d.ris --out all", tmp, &err), 0) << err;
  // Keys are in capitals and in the DOS code page, where 0x9A is the capital U with umlaut. The
  // literal is split after \x9A because the C that follows is itself a hexadecimal digit and would
  // be taken into the escape.
  const KeyMap all = {{"BERG", {5}},
                      {"BEETHOVEN", {6}},
                      {"BR\x9A"
                       "CKE",
                       {5}},
                      {"CRUZ", {7}},
                      {"FLUSS", {5}},
                      {"LLOYD", {5}},
                      {"GARTEN", {7}},
                      {"WEBBER", {5}},
                      {"ROTH", {6}},
                      {"STAHLBAU", {5}},
                      {"WAR", {6}},
                      {"WORLDS", {6}}};
  EXPECT_EQ(Keys(ReadBytes(tmp / "all/B/INV.QX0")), all);
  const std::string summary = ReadText(tmp / "qxdb.out");
  // The line break at the front keeps "1 reference" from matching the end of a larger number. The
  // one at the end proves that no advice about --keys follows, since all sources are already in
  // use.
  EXPECT_NE(summary.find("\n1 reference without any key: no search finds them; give them "
                         "keywords (RIS KW, BibTeX keywords, qxt STICHWORTE:)\n"),
            std::string::npos)
      << summary;

  ASSERT_EQ(RunQxdb("build a.ris b.bib c.qxt d.ris --keys keywords --out kw", tmp, &err), 0);
  // Just a.ris has a keyword, so three of the four references are now without a key. The advice
  // then also names the key sources that this build left out.
  EXPECT_EQ(Keys(ReadBytes(tmp / "kw/B/INV.QX0")), (KeyMap{{"STAHLBAU", {5}}}));
  EXPECT_NE(ReadText(tmp / "qxdb.out")
                .find("\n3 references without any key: no search finds them; give them "
                      "keywords (RIS KW, BibTeX keywords, qxt STICHWORTE:) or build with "
                      "--keys keywords,authors,title (their authors' family names and title "
                      "words)\n"),
            std::string::npos);

  ASSERT_EQ(RunQxdb("build a.ris b.bib c.qxt d.ris --keys authors --out au", tmp, &err), 0);
  // The editor Roth counts among the authors' keys, while the title words and STAHLBAU are gone.
  EXPECT_EQ(Keys(ReadBytes(tmp / "au/B/INV.QX0")), (KeyMap{{"BERG", {5}},
                                                           {"BEETHOVEN", {6}},
                                                           {"CRUZ", {7}},
                                                           {"LLOYD", {5}},
                                                           {"WEBBER", {5}},
                                                           {"ROTH", {6}}}));
  // One unknown name in the list fails the build, even though "keywords" before it is valid.
  EXPECT_NE(RunQxdb("build a.ris --keys keywords,names --out x", tmp, &err), 0);
}

// A database built with the labelled layout and every key source, exported
// and built again, keeps its texts and keys: the exported records bring
// them whole.
TEST(ReferenceKeys, AnExportBuildsTheSameDatabaseAgain) {
  // The path is a.ris to db, db to e.ris and e.ris to again. Both the documents and the index are
  // then compared byte for byte, so a lost field, a changed umlaut or a different order of records
  // would show. The second record has just a title, which tests that absent fields stay absent.
  ScratchDirectory tmp;
  WriteText(tmp / "a.ris",
            "TY  - JOUR\nTI  - Häuser am Fluss\nAU  - Kern, Anna\nPY  - 1999\nJO  - Bauwelt\n"
            "KW  - Haus\nAB  - Kurz.\nER  - \n"
            "TY  - BOOK\nTI  - Straßen und Brücken\nER  - \n");
  std::string err;
  ASSERT_EQ(RunQxdb("build a.ris --out db", tmp, &err), 0) << err;
  ASSERT_EQ(RunQxdb("export db --ris --out e.ris", tmp, &err), 0) << err;
  ASSERT_EQ(RunQxdb("build e.ris --out again", tmp, &err), 0) << err;
  for (const char* file : {"B/DOC.QX0", "B/INV.QX0"}) {
    EXPECT_EQ(ReadBytes(tmp / ("db/" + std::string(file))),
              ReadBytes(tmp / ("again/" + std::string(file))))
        << file;
  }
  // Two databases that both lacked their keys would also be equal, so this checks that the
  // author's key was there to be kept.
  EXPECT_EQ(Keys(ReadBytes(tmp / "db/B/INV.QX0")).count("KERN"), 1u);
}

}  // namespace
}  // namespace qxdb
