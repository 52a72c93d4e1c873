// The labelled text of a document from each source format: the fields in
// their order behind their labels, long lines broken at blanks, long name
// lists cut with "u. a.", and the abstract behind an empty line; the title
// stays line 1 whole.
#include "qxdb/sources/labelled_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/labelled_layout.h"
#include "qxdb/sources/plain_source.h"
#include "qxdb/sources/ris_source.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

using Lines = std::vector<std::string>;

// Reads strictly, so that a mistake in a test's own record shows as a failure and not as a skipped
// record. The function returns a value and so can't use ASSERT, which is why an empty list is
// caught at the end instead of reading refs[0] from it.
Reference OneRis(const std::string& text) {
  std::vector<Reference> refs;
  SourceReport report;
  const Status st = ReadRisSource(text, "r.ris", true, refs, report);
  EXPECT_TRUE(st.ok) << st.message;
  EXPECT_EQ(refs.size(), 1u);
  return refs.empty() ? Reference{} : refs[0];
}

Reference OneBibtex(const std::string& text) {
  std::vector<Reference> refs;
  SourceReport report;
  const Status st = ReadBibtexSource(text, "b.bib", true, refs, report);
  EXPECT_TRUE(st.ok) << st.message;
  EXPECT_EQ(refs.size(), 1u);
  return refs.empty() ? Reference{} : refs[0];
}

// The reader hands over one document at a time, and the callback keeps a copy of each. Returning
// Ok() lets the reader go on to the next.
std::vector<PlainDocument> Qxt(const std::string& text) {
  std::vector<PlainDocument> docs;
  const Status st = ReadPlainDocuments(text, "a.qxt", [&](PlainDocument& d) {
    docs.push_back(d);
    return Ok();
  });
  EXPECT_TRUE(st.ok) << st.message;
  return docs;
}

TEST(LabelledText, EachFormatGivesTheFieldsInTheirOrderBehindTheirLabels) {
  const Lines article = {"Die Stadtbibliothek im Wandel",
                         "Verfasser: Neubauer, Karin; van der Berg, Jan",
                         "Herausgeber: Roth, Eva",
                         "Jahr: 1998",
                         "Quelle: Ärztliche Praxisblätter, Jg. 12, H. 3, S. 45-67",
                         "Verlag: Lindenhof",
                         "Ort: Kassel",
                         "ISBN/ISSN: 0340-1234",
                         "DOI: 10.1000/xyz.12",
                         "URL: https://example.org/~k/a_1",
                         "Sprache: ger",
                         "Typ: Zeitschriftenartikel",
                         "Schlagwörter: Bibliothek; Stadtgeschichte",
                         "",
                         "Kurz gefasst."};
  // Several values are written differently from the expected lines: "1998///" gives the year 1998,
  // start and end page join to "45-67", the resolver's address is cut from the DOI, and the
  // abstract's second line is joined with a blank.
  const Reference ris = OneRis(
      "TY  - JOUR\nTI  - Die Stadtbibliothek im Wandel\nAU  - Neubauer, Karin\n"
      "AU  - van der Berg, Jan\nED  - Roth, Eva\nPY  - 1998///\nJO  - Ärztliche Praxisblätter\n"
      "VL  - 12\nIS  - 3\nSP  - 45\nEP  - 67\nPB  - Lindenhof\nCY  - Kassel\nSN  - 0340-1234\n"
      "DO  - https://doi.org/10.1000/xyz.12\nUR  - https://example.org/~k/a_1\nLA  - ger\n"
      "KW  - Bibliothek\nKW  - Stadtgeschichte\nAB  - Kurz\ngefasst.\nER  - \n");
  EXPECT_EQ(LabelledLines(ris, TextFields{}), article);

  // The same record in other spellings: "1998-05" gives the year, "45--67" becomes a single
  // hyphen, "doi:" is cut off, and the run of blanks in the abstract shrinks to one.
  const Reference bib = OneBibtex(
      "@article{k, title = {Die Stadtbibliothek im Wandel},\n"
      "  author = {Neubauer, Karin and van der Berg, Jan}, editor = {Roth, Eva},\n"
      "  date = {1998-05}, journaltitle = {Ärztliche Praxisblätter},\n"
      "  volume = 12, number = 3, pages = {45--67}, publisher = {Lindenhof},\n"
      "  location = {Kassel}, issn = {0340-1234}, doi = {doi:10.1000/xyz.12},\n"
      "  url = {https://example.org/~k/a_1}, langid = {ger},\n"
      "  keywords = {Bibliothek; Stadtgeschichte}, abstract = {Kurz   gefasst.}}\n");
  EXPECT_EQ(LabelledLines(bib, TextFields{}), article);

  // A qxt document written in the layout reads into the same record, so
  // that it is laid out as it stands; its other lines follow as they are.
  std::string qxt = "TITEL: " + article[0] + "\n";
  for (size_t i = 1; i + 3 < article.size(); ++i) qxt += article[i] + "\n";
  // The keywords come from two kinds of line and have to end up in one list, in this order. The
  // empty line at the very end of the document is dropped.
  qxt += "Schlagwörter: Bibliothek\nSTICHWORTE: Stadtgeschichte\n\n  Kurz gefasst.\n\n";
  const std::vector<PlainDocument> docs = Qxt(qxt);
  ASSERT_EQ(docs.size(), 1u);
  const Reference& q = docs[0].reference;
  EXPECT_EQ(q.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(q.authors.size(), 2u);
  EXPECT_EQ(q.journal.text, "Ärztliche Praxisblätter");
  EXPECT_EQ(q.pages.text, "45-67");
  Lines expected = article;
  expected.back() = "  Kurz gefasst.";  // a text line, as it stands
  EXPECT_EQ(LabelledLines(q, TextFields{}), expected);
  // The plain layout keeps the file's lines.
  TextFields plain;
  plain.layout = TextLayout::kPlain;
  const SourceDocument d = DocumentOfPlain(docs[0], plain);
  // The same eleven label lines again, now as plain text. "Schlagwörter:" is an ordinary line in
  // this layout and stays, while "STICHWORTE:" is taken out of the text and becomes the document's
  // keyword.
  Lines asWritten(article.begin() + 1, article.end() - 3);
  asWritten.insert(asWritten.end(), {"Schlagwörter: Bibliothek", "", "  Kurz gefasst."});
  EXPECT_EQ(d.lines, asWritten);
  ASSERT_EQ(d.keywords.size(), 1u) << "as before, only STICHWORTE: lines are keywords there";
  EXPECT_EQ(d.keywords[0].text, "Stadtgeschichte");
}

TEST(LabelledText, PartsOfTheSourceAndFieldsLeftOutOrNotChosen) {
  Reference r;
  r.title = {"T", 1};
  r.volume = {"7", 2};
  r.pages = {"3-4", 3};
  r.type = ReferenceType::kGeneric;
  EXPECT_EQ(LabelledLines(r, TextFields{}), (Lines{"T", "Quelle: Jg. 7, S. 3-4"}))
      << "without a journal the first part has no comma; a generic type no line";
  r.journal = {"Bauwelt", 2};
  r.year = {"2001", 2};
  r.abstract = {"Text.", 4};
  r.keywords = {{"K", {}}};
  r.type = ReferenceType::kBook;
  // The record also holds a type, a keyword and an abstract by now; none of them may show, as they
  // were not chosen.
  EXPECT_EQ(LabelledLines(r, *TextFieldsByNames("source")),
            (Lines{"T", "Jahr: 2001", "Quelle: Bauwelt, Jg. 7, S. 3-4"}))
      << "source names the year too";
  EXPECT_EQ(LabelledLines(r, *TextFieldsByNames("title,type,abstract")),
            (Lines{"T", "Typ: Buch", "", "Text."}));
  EXPECT_EQ(LabelledLines(r, *TextFieldsByNames("title")), (Lines{"T"}));
  // A list of names that isn't accepted gives no value at all, rather than a selection of those
  // that were understood.
  EXPECT_FALSE(TextFieldsByNames("authors,pages"));
}

TEST(LabelledText, LongListsEndWithUndAndereAndLongLinesBreakAtBlanks) {
  Reference r;
  r.title = {std::string(120, 'T'), 1};
  for (int i = 1; i <= 12; ++i) r.authors.push_back({"Name" + std::to_string(i) + ", A.", 2});
  const Lines lines = LabelledLines(r, TextFields{});
  EXPECT_EQ(lines[0], std::string(120, 'T')) << "the title is never broken";
  std::string joined;
  // Undoes the wrapping: each continuation line loses its two blanks and is joined with one, so
  // the result must equal the author line as it was before breaking. The loop starts at 1 because
  // the title may exceed the width.
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_LE(CharCount(lines[i]), kLayoutWidth) << lines[i];
    if (i > 1) {
      ASSERT_EQ(lines[i].substr(0, 2), "  ") << lines[i];
      joined += " " + lines[i].substr(2);
    } else {
      joined = lines[i];
    }
  }
  std::string names = "Verfasser: ";
  // Ten of the twelve names are shown, each followed by a semicolon, and the mark takes the place
  // of the last two.
  for (int i = 1; i <= 10; ++i) names += "Name" + std::to_string(i) + ", A.; ";
  EXPECT_EQ(joined, names + "u. a.");

  // A list the source cut short; a word longer than a line stands whole.
  Reference cut;
  cut.title = {"T", 1};
  // The source's own "et al." is recognised as the mark of a shortened list and written as "u.
  // a.", not shown as a second author.
  cut.authors = {{"Kern, Anna", 2}, {"et al.", 2}};
  const std::string url = "https://example.org/" + std::string(90, 'x');
  cut.url = {url, 3};
  // The middle word has 80 characters and is wider than a line, so "kurz" ends its line early, the
  // word stands alone, and "ende" starts anew.
  cut.abstract = {"kurz " + std::string(80, 'y') + " ende", 4};
  EXPECT_EQ(LabelledLines(cut, TextFields{}),
            (Lines{"T", "Verfasser: Kern, Anna; u. a.", "URL: " + url, "", "kurz",
                   std::string(80, 'y'), "ende"}));
  // A run of blanks or a tab counts as one blank, even where nothing has to be broken.
  EXPECT_EQ(WrapLabelled("Ort: ", "a  b\tc"), (Lines{"Ort: a b c"}));
}

// What qxdb export writes of a document without the labelled layout is its
// text as it stands: no line is added to it.
TEST(LabelledText, AnExportedRecordKeepsItsLines) {
  const Reference r = OneRis(
      "TY  - GEN\nID  - 5\nTI  - Haus\nU1  - Kern, Anna\nU1  - \nU1  - Text\nKW  - HAUS\nER  - \n");
  EXPECT_TRUE(r.wholeText);
  const SourceDocument d = DocumentOfReference(r, TextFields{});
  // The labelled layout is the default here, yet no "Schlagwörter:" line or other label appears.
  // The empty U1 entry is kept as an empty line, since dropping it would change the text.
  EXPECT_EQ(d.lines, (Lines{"Kern, Anna", "", "Text"}));
  // An author field, or a type other than GEN as below, is enough to make the record an ordinary
  // reference that gets its labels.
  EXPECT_FALSE(OneRis("TY  - GEN\nTI  - Haus\nAU  - Kern\nU1  - x\nER  - \n").wholeText);
  EXPECT_FALSE(OneRis("TY  - JOUR\nTI  - Haus\nU1  - x\nER  - \n").wholeText);
}

}  // namespace
}  // namespace qxdb
