#include "qxdb/sources/bibtex_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "qxdb/sources/latex_text.h"
#include "tools/qxdb/sources/source_read.h"

namespace qxdb {
namespace {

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
  ASSERT_EQ(a.authors.size(), 3u);
  EXPECT_EQ(a.authors[0].text, "Hagen, Ottilie");
  EXPECT_EQ(a.authors[1].text, "Albers and Sohn");
  EXPECT_EQ(a.authors[2].text, "et al.");
  EXPECT_EQ(a.journal.text, "Zeitschrift fu\u0308r Bibliothekswesen");
  EXPECT_EQ(a.year.text, "1963");
  EXPECT_EQ(a.abstract.text, "Ein Lehrbuch.");
  EXPECT_EQ(a.language, "ngerman");
  EXPECT_EQ(KeywordTexts(a),
            (std::vector<std::string>{"Bibliographie", "Zitieren, korrekt", "Studium"}));
  EXPECT_EQ(a.keywords[0].origin.line, 8);
  EXPECT_EQ(a.origin.line, 2);
  const Reference& b = r.references[1];
  EXPECT_EQ(b.title.text, "Zweites");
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
  ASSERT_EQ(r.references.size(), 4u) << r.Warnings();
  EXPECT_EQ(r.references[0].journal.text, "Journal fu\u0308r Bauwesen");
  const Reference& talk = r.references[1];
  EXPECT_EQ(talk.title.text, "Vortrag");
  EXPECT_EQ(talk.journal.text, "Proc. of Tagung 2021") << "the crossref's title as booktitle";
  EXPECT_EQ(talk.year.text, "2021");
  EXPECT_EQ(KeywordTexts(talk), (std::vector<std::string>{"Bau"}));
  EXPECT_EQ(r.references[2].title.text, "Proc. of Tagung 2021");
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
  // c's title runs into the next entry: the field goes, and c has nothing
  // else; e lacks the "," before its next field, which is taken as there.
  EXPECT_EQ(titles, (std::vector<std::string>{"Gut", "Weiter", "X", "Letzter"}));
  EXPECT_EQ(r.references[2].year.text, "1999");
  EXPECT_EQ(r.report.skipped, 2u);
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.bib:3: field title skipped: unbalanced braces in a value; the "
            "entry is kept\n"
            "qxdb: warning: x.bib:5: ',' missing after field title; taken as there\n"
            "qxdb: warning: x.bib:6: crossref nirgends names no entry of the file\n"
            "qxdb: warning: x.bib:2: record skipped: entry b without title and nothing to stand "
            "in for it (no abstract, note, keywords, source, DOI or URL)\n"
            "qxdb: warning: x.bib:3: record skipped: entry c without title and nothing to stand "
            "in for it (no abstract, note, keywords, source, DOI or URL)\n");
  const Read strict = ReadBib(text, true);
  EXPECT_FALSE(strict.status.ok);
  EXPECT_EQ(strict.status.message, "x.bib:3: field title: unbalanced braces in a value");
  EXPECT_EQ(ReadBib("@article{e,\n  title = {X}\n  year = 1999}\n", true).status.message,
            "x.bib:3: ',' missing after field title");
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QX_SOURCE_DIR) + "/tests/tools/qxdb/fixtures/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Titles(const Read& r) {
  std::vector<std::string> titles;
  for (const Reference& ref : r.references) titles.push_back(ref.title.text);
  return titles;
}

// Exports as databases and reference managers write them: field names of
// any characters, keys with blanks or none, tabs, HTML references, a field
// broken by text pasted into it.
TEST(BibtexSource, ExportsOfDatabasesAndReferenceManagers) {
  const Read wos = ReadBib(Fixture("savedrecs.bib"));
  ASSERT_TRUE(wos.status.ok) << wos.status.message;
  ASSERT_EQ(Titles(wos), (std::vector<std::string>{
                             "Open access in German university libraries: costs & benefits",
                             "Parsing bibliographic data"}))
      << wos.Warnings();
  const Reference& meyer = wos.references[0];
  EXPECT_EQ(meyer.doi.text, "10.1177/0961000616668571");
  EXPECT_EQ(meyer.pages.text, "412-425");
  EXPECT_EQ(meyer.language, "English");
  EXPECT_EQ(KeywordTexts(meyer),
            (std::vector<std::string>{"open access", "university libraries", "costs"}));
  // The pasted program text leaves its braces open: the field goes, the
  // fields after it stay.
  const Reference& lang = wos.references[1];
  EXPECT_TRUE(lang.keywords.empty());
  EXPECT_EQ(lang.abstract.text, "A short note on parsers.");
  EXPECT_EQ(lang.abstract.line, 39);
  EXPECT_EQ(wos.report.skipped, 0u);
  EXPECT_EQ(wos.Warnings(),
            "qxdb: warning: x.bib:38: field keywords skipped: its value runs on past the end of "
            "the entry (unbalanced braces); the entry is kept\n");
  EXPECT_EQ(ReadBib(Fixture("savedrecs.bib"), true).status.message,
            "x.bib:38: field keywords: its value runs on past the end of the entry (unbalanced "
            "braces)");

  const Read scopus = ReadBib(Fixture("scopus.bib"));
  ASSERT_EQ(scopus.references.size(), 1u) << scopus.Warnings();
  const Reference& hinov = scopus.references[0];
  EXPECT_EQ(hinov.authors.size(), 3u);
  EXPECT_EQ(hinov.abstract.text,
            "Noisy variables <i>mask</i> the cluster structure \u2013 a common problem & a costly "
            "one \u2013 say the authors of \u00E9tudes.");
  EXPECT_EQ(hinov.url.text,
            "https://www.scopus.com/inward/record.uri?eid=2-s2.0-0031287034&partnerID=40&md5=5f2");
  EXPECT_EQ(KeywordTexts(hinov),
            (std::vector<std::string>{"Cluster analysis", "Variable selection"}));

  const Read endnote = ReadBib(Fixture("endnote.bib"));
  EXPECT_EQ(Titles(endnote),
            (std::vector<std::string>{"Die Katalogisierung von Zeitschriften",
                                      "Einfu\u0308hrung in die Sacherschlie\u00DFung"}))
      << endnote.Warnings();
  EXPECT_EQ(endnote.Warnings(), "");
  ASSERT_EQ(endnote.references.size(), 2u);
  EXPECT_EQ(endnote.references[0].authors.size(), 2u);
  EXPECT_EQ(endnote.references[1].place.text, "Mu\u0308nchen");
  EXPECT_EQ(endnote.references[1].origin.line, 12);

  const Read paren = ReadBib(Fixture("parentheses.bib"));
  ASSERT_EQ(paren.references.size(), 1u) << paren.Warnings();
  EXPECT_EQ(paren.references[0].year.text, "2003");
  EXPECT_EQ(KeywordTexts(paren.references[0]), (std::vector<std::string>{"Klammer"}));
}

TEST(BibtexSource, NamesKeysAndBrokenFields) {
  const Read r = ReadBib(
      "@ARTICLE{Carmone Jr.1997538,\n"
      "  Unique-ID = {W:1}, Usage-Count-(Last-180-days) = {2}, Title = {Eins}, note = {n}}\n"
      "@article{\n\ttitle = {Zwei}\n}\n"
      "@article{key3\n  title = {Drei}, crossref = {Carmone Jr.1997538}}\n"
      "@article{k4, keywords = {a, {b}, title = {Vier}, year = {2004},\n"
      "  abstract = {Rest}\n"
      "}\n"
      "@article{k5, title = {F\"unf},\n"
      "  pages = \"1-2,\n"
      "  year = 2005}\n"
      "@misc{k6, author = {A}, title = {},\n"
      "  abstract = {Nur eine Zusammenfassung.}}\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  EXPECT_EQ(Titles(r),
            (std::vector<std::string>{"Eins", "Zwei", "Drei", "[ohne Titel] Rest", "F\"unf",
                                      "[ohne Titel] Nur eine Zusammenfassung."}))
      << r.Warnings();
  EXPECT_EQ(r.references[2].journal.text, "Eins") << "a key with blanks is found by crossref";
  // k4's keywords swallow the rest of their line: title and year go with
  // them; k5's pages break off at the next line, whose year stays.
  EXPECT_EQ(r.references[3].year.text, "");
  EXPECT_EQ(r.references[3].abstract.line, 9);
  EXPECT_EQ(r.references[4].year.text, "2005");
  EXPECT_TRUE(r.references[4].pages.text.empty());
  EXPECT_EQ(r.report.skipped, 0u);
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.bib:8: field keywords skipped: ',' or '}' expected after it; the "
            "entry is kept\n"
            "qxdb: warning: x.bib:12: field pages skipped: unbalanced quote or braces; the entry "
            "is kept\n");
}

TEST(BibtexSource, SetsAndXdataAreNoWorks) {
  const Read r = ReadBib(Fixture("sets.biblatex"));
  ASSERT_TRUE(r.status.ok);
  EXPECT_EQ(Titles(r), (std::vector<std::string>{"Erster Band", "Zweiter Band"}));
  EXPECT_EQ(r.references[1].publisher.text, "Free Software Foundation");
  EXPECT_EQ(r.references[1].place.text, "Boston");
  EXPECT_EQ(r.report.files[0].records, 2u);
  EXPECT_EQ(r.Warnings(), "");
  const Read unknown = ReadBib("@book{b, title = {T}, xdata = {nix}}\n");
  EXPECT_EQ(unknown.Warnings(),
            "qxdb: warning: x.bib:1: xdata nix names no @xdata entry of the file\n");
}

TEST(BibtexSource, EntriesWithoutTitleAreKeptWhenTheyHoldSomething) {
  const Read r = ReadBib(
      "@article{a, abstract = {Eine &lt;b&gt;fette&lt;/b&gt; Zusammenfassung.}}\n"
      "@misc{b, note = {Vortrag}, year = 2001}\n"
      "@misc{c, author_keywords = {Stra&szlig;e, Weg}}\n"
      "@article{d, journal = {Bibliotheksdienst}, volume = 21, pages = {3--9}}\n"
      "@misc{e, doi = {https://doi.org/10.1/x}}\n"
      "@misc{f, author = {Niemand}, year = 1999}\n");
  ASSERT_TRUE(r.status.ok);
  EXPECT_EQ(Titles(r), (std::vector<std::string>{
                           "[ohne Titel] Eine <b>fette</b> Zusammenfassung.",
                           "[ohne Titel] Vortrag", "[ohne Titel] Stra\u00DFe; Weg",
                           "[ohne Titel] Bibliotheksdienst 21, 3-9", "[ohne Titel] doi:10.1/x"}));
  EXPECT_EQ(r.report.skipped, 1u);
  EXPECT_EQ(r.report.files[0].skipped, 1u);
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.bib:6: record skipped: entry f without title and nothing to stand "
            "in for it (no abstract, note, keywords, source, DOI or URL)\n");
}

TEST(BibtexSource, AFileWithoutEntriesSaysWhatItLooksLike) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"", "no @type{...} entry; is it BibTeX? it is empty"},
      {"\n  \n", "no @type{...} entry; is it BibTeX? it holds only blank lines"},
      {"TY  - JOUR\nTI  - x\nER  - \n",
       "no @type{...} entry; is it BibTeX? it looks like RIS (\"TY  - JOUR\")"},
      {"\n<!DOCTYPE html><html>",
       "no @type{...} entry; is it BibTeX? it looks like an HTML page "
       "(\"<!DOCTYPE html><html>\")"},
      {"Dies ist keine Literaturliste, sondern ein langer Brief an alle.\n",
       "no @type{...} entry; is it BibTeX? its first line is \"Dies ist keine Literaturliste, "
       "sondern e...\""},
  };
  for (const auto& c : cases) {
    const Read r = ReadBib(c.text);
    ASSERT_TRUE(r.status.ok) << c.text;
    EXPECT_EQ(r.report.files.at(0).shape, c.shape);
    EXPECT_EQ(ReadBib(c.text, true).status.message, "x.bib:1: no entry (no @type{...})");
  }
  EXPECT_EQ(ReadBib("@article{a, author = {X}}").report.files.at(0).shape, "")
      << "a file of entries is BibTeX, whatever became of them";
}

TEST(BibtexSource, TheEncodingLineOfTheFile) {
  const struct {
    const char* bytes;
    std::optional<SourceEncoding> declared;
  } cases[] = {
      {"% This file was created with JabRef 2.10.\n% Encoding: windows-1252\n\n@a{k,}",
       SourceEncoding::kCp1252},
      {"\xEF\xBB\xBF% Encoding: UTF-8\r\n", SourceEncoding::kUtf8},
      {"%Encoding: ISO-8859-1\n", SourceEncoding::kLatin1},
      {"% encoding: Cp1252\n", SourceEncoding::kCp1252},
      {"@article{a, title = {% Encoding: cp1252}}\n", std::nullopt},
      {"\n\n\n\n\n\n\n\n\n\n% Encoding: windows-1252\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<SourceEncoding> declared = SourceEncoding::kLatin1;
    ASSERT_TRUE(BibtexDeclaredEncoding(c.bytes, "x.bib", declared).ok) << c.bytes;
    EXPECT_EQ(declared, c.declared) << c.bytes;
  }
  std::optional<SourceEncoding> declared;
  const Status st = BibtexDeclaredEncoding("%\n% Encoding: Big5\n", "x.bib", declared);
  EXPECT_EQ(st.message,
            "x.bib:2: the file says \"% Encoding: Big5\"; qxdb reads UTF-8, ISO-8859-1 and "
            "windows-1252 (convert it to UTF-8 first)");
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
