/*
 * Feeds BibTeX and LaTeX held in string literals to the text converter and the BibTeX reader and
 * compares the results. The converter is checked alone, row by row; the reader is called through
 * ReadBib, which gathers status, references and report into one Read, so that values, line numbers
 * and warnings can be checked together. The tests of faulty input read the same text twice: a
 * lenient reading keeps the good entries and counts the skipped ones, a strict one fails with the
 * first fault as its message.
 */
#include "qxdb/sources/bibtex_source.h"

#include <gtest/gtest.h>

#include <sstream>

#include "qxdb/sources/latex_text.h"
#include "tools/qxdb/sources/source_read.h"

namespace qxdb {
namespace {

// LaTeX writes the accent before its letter, Unicode puts the combining mark after it, so \"u has
// to come out as u, U+0308. The comparison knows no normalization: a composed U+00FC would fail
// there, and is expected only where the input already holds it.
TEST(LatexText, AccentsCommandsAndMarkup) {
  const struct {
    const char* latex;
    const char* text;  // UTF-8, accents as combining marks where LaTeX puts them
  } cases[] = {
      {"M{\\\"u}ller", "Mu\u0308ller"},
      {"M\\\"{u}ller", "Mu\u0308ller"},
      {"M\\\"uller", "Mu\u0308ller"},
      {"Erd{\\H o}s", "Erdo\u030Bs"},
      {"Primo{\\v z}", "Primoz\u030C"},
      {"Fran\\c{c}ois", "Franc\u0327ois"},
      {"Ca\\~{n}on", "Can\u0303on"},
      {"{\\'\\i}ndice", "i\u0301ndice"},
      {"Stra{\\ss}e", "Stra\u00DFe"},
      {"{\\L}ojasiewicz and {\\o}re", "\u0141ojasiewicz and \u00F8re"},
      {"\\AA{}ngstr\\\"om", "\u00C5ngstro\u0308m"},
      {"Pages 8--10 --- done", "Pages 8\u201310 \u2014 done"},
      {"``quoted'' and `single'", "\u201Cquoted\u201D and \u2018single'"},
      {"Smith~\\& Sons, 50\\% \\$", "Smith & Sons, 50% $"},
      {"The {$\\beta$}-amyloid and $\\alpha_2$", "The \u03B2-amyloid and \u03B12"},
      {"\\emph{Very} \\textbf{bold}   and\n  wrapped", "Very bold and wrapped"},
      {"{DNA} {\\em in vitro}", "DNA in vitro"},
      {"\\unknown{kept}", "kept"},
      {"M\\\xC3\xBCller \\\xE2\x82\xAC", "M\u00FCller \u20AC"},
      {"\\'\xC3\xA6 \\\"{\xC3\xB8}", "\u00E6\u0301 \u00F8\u0308"},
  };
  for (const auto& c : cases) EXPECT_EQ(LatexToText(c.latex), c.text) << c.latex;
}

// The reader fills references and report in place. The name x.bib stands at the head of each
// warning and strict message, so the expected texts below depend on it.
Read ReadBib(const std::string& text, bool strict = false) {
  Read r;
  r.status = ReadBibtexSource(text, "x.bib", strict, r.references, r.report);
  return r;
}

TEST(BibtexSource, FieldsOfAnEntry) {
  const Read r = ReadBib(
      "% exported\n"
      "@Article{hagen1963,\n"
      "  author   = {Hagen, Ottilie and {Albers and Sohn} and others},\n"
      "  title    = {Einf{\\\"u}hrung in die {Bibliographie}},\n"
      "  journal  = \"Zeitschrift f{\\\"u}r Bibliothekswesen\",\n"
      "  year     = 1963,\n"
      "  month    = may,\n"
      "  keywords = {Bibliographie; Zitieren, korrekt;Studium},\n"
      "  abstract = {Ein Lehrbuch.},\n"
      "  langid   = {ngerman},\n"
      "}\n"
      "@book(b2, title = \"Zweites\", date = {2020-05-01}, keywords = {eins, zwei})\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u) << r.Warnings();
  const Reference& a = r.references[0];
  EXPECT_EQ(a.title.text, "Einfu\u0308hrung in die Bibliographie");
  EXPECT_EQ(a.title.line, 4);
  // Only an "and" outside braces separates names, so the braced {Albers and Sohn} stays one
  // author. The closing "others" becomes "et al." and counts as the third.
  ASSERT_EQ(a.authors.size(), 3u);
  EXPECT_EQ(a.authors[0].text, "Hagen, Ottilie");
  EXPECT_EQ(a.authors[1].text, "Albers and Sohn");
  EXPECT_EQ(a.authors[2].text, "et al.");
  EXPECT_EQ(a.journal.text, "Zeitschrift fu\u0308r Bibliothekswesen");
  EXPECT_EQ(a.year.text, "1963");
  EXPECT_EQ(a.abstract.text, "Ein Lehrbuch.");
  EXPECT_EQ(a.language, "ngerman");
  // This list holds semicolons, so they alone separate and the comma stays inside its keyword. The
  // second entry has only a comma and is split there.
  EXPECT_EQ(KeywordTexts(a),
            (std::vector<std::string>{"Bibliographie", "Zitieren, korrekt", "Studium"}));
  EXPECT_EQ(a.keywords[0].origin.line, 8);
  EXPECT_EQ(a.origin.line, 2);
  const Reference& b = r.references[1];
  EXPECT_EQ(b.title.text, "Zweites");
  // The entry has no year field; the year is taken from the front of date, 2020-05-01.
  EXPECT_EQ(b.year.text, "2020");
  EXPECT_EQ(KeywordTexts(b), (std::vector<std::string>{"eins", "zwei"}));
}

TEST(BibtexSource, StringsConcatenationAndCrossref) {
  const Read r = ReadBib(
      "@String{jbw = {Journal f{\\\"u}r Bauwesen}}\n"
      "@STRING(pre = \"Proc. of \")\n"
      "@preamble{\"\\newcommand{\\noop}[1]{}\"}\n"
      "@comment{ @article{not, title = {an entry}} }\n"
      "@article{a, title = {Stahl}, journal = jbw, year = 2001}\n"
      "@inproceedings{p1, title = {Vortrag}, crossref = {conf21}, author = {Vogt, E.}}\n"
      "@proceedings{conf21, title = pre # {Tagung} # \" 2021\", year = {2021},\n"
      "  keywords = {Bau}, publisher = {V}}\n"
      "@misc{u, title = {Unbekannt}, journal = nosuch}\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  // The string, preamble and comment blocks give no reference, not even the @article written
  // inside the comment.
  ASSERT_EQ(r.references.size(), 4u) << r.Warnings();
  EXPECT_EQ(r.references[0].journal.text, "Journal fu\u0308r Bauwesen");
  const Reference& talk = r.references[1];
  EXPECT_EQ(talk.title.text, "Vortrag");
  EXPECT_EQ(talk.journal.text, "Proc. of Tagung 2021") << "the crossref's title as booktitle";
  // The talk has neither year nor keywords and gets both from conf21, which stands after it in the
  // text. Its own title is not replaced.
  EXPECT_EQ(talk.year.text, "2021");
  EXPECT_EQ(KeywordTexts(talk), (std::vector<std::string>{"Bau"}));
  EXPECT_EQ(r.references[2].title.text, "Proc. of Tagung 2021");
  // An undefined name costs the field its value but not the entry its place; the warning gives the
  // line of the use.
  EXPECT_EQ(r.references[3].journal.text, "");
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.bib:9: @string nosuch is not defined; taken as empty\n");
}

TEST(BibtexSource, BrokenEntriesAreSkippedWithLineAndReason) {
  const std::string text =
      "@article{a, title = {Gut}}\n"
      "@article{b, author = {Niemand}}\n"
      "@article{c, title = {Kaputt\n"
      "@article{d, title = {Weiter}}\n"
      "@article{e, title = {X} year = 1999}\n"
      "@article{f, title = {Letzter}, crossref = {nirgends}}\n";
  const Read r = ReadBib(text);
  ASSERT_TRUE(r.status.ok);
  std::vector<std::string> titles;
  for (const Reference& ref : r.references) titles.push_back(ref.title.text);
  // The open brace in c does not swallow d: reading starts again at the @ of the next line. Entry
  // f stays although its crossref leads nowhere, so the three skipped are b, c and e.
  EXPECT_EQ(titles, (std::vector<std::string>{"Gut", "Weiter", "Letzter"}));
  EXPECT_EQ(r.report.skipped, 3u);
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.bib:3: record skipped: unbalanced braces in a value\n"
            "qxdb: warning: x.bib:5: record skipped: ',' or '}' expected after field title\n"
            "qxdb: warning: x.bib:2: record skipped: entry b without title\n"
            "qxdb: warning: x.bib:6: crossref nirgends names no entry of the file\n");
  const Read strict = ReadBib(text, true);
  EXPECT_FALSE(strict.status.ok);
  EXPECT_EQ(strict.status.message, "x.bib:3: unbalanced braces in a value");
}

// Names that join each other double their value with each line: a file of
// a few lines would need gigabytes. The value that outgrows the limit is
// refused with its entry, and the names after it stay small.
TEST(BibtexSource, ValuesOfNamesStayWithinTheirLimit) {
  std::string text = "@string{n0 = {0123456789abcdef}}\n";
  for (int i = 1; i <= 32; ++i) {
    text += "@string{n" + std::to_string(i) + " = n" + std::to_string(i - 1) + " # n" +
            std::to_string(i - 1) + "}\n";
  }
  text += "@book{big, title = n12 # n32}\n@book{fine, title = {Fein}}\n";
  const Read r = ReadBib(text);
  ASSERT_TRUE(r.status.ok);
  ASSERT_EQ(r.references.size(), 2u) << r.Warnings();
  // Exactly the length of n12, so n32 adds nothing: the names built on the refused n13 join empty
  // values. That also keeps the skipped count at one instead of one for each later name.
  EXPECT_EQ(r.references[0].title.text.size(), size_t{16} << 12);
  EXPECT_EQ(r.references[1].title.text, "Fein");
  EXPECT_EQ(r.report.skipped, 1u);
  EXPECT_NE(r.Warnings().find("x.bib:14: record skipped: value longer than 65536 bytes"),
            std::string::npos)
      << r.Warnings();
  const Read strict = ReadBib(text, true);
  EXPECT_EQ(strict.status.message, "x.bib:14: value longer than 65536 bytes");
}

}  // namespace
}  // namespace qxdb
