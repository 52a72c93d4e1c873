// The record formats' escapes: what build reads back as it was written, and
// what no value can break out of.
#include <gtest/gtest.h>

#include "qxdb/export/bibtex_writer.h"
#include "qxdb/export/csl_json_writer.h"
#include "qxdb/export/ris_writer.h"
#include "qxdb/sources/latex_text.h"

namespace qxdb {
namespace {

// Two properties are checked for each value: LatexToText, the reading side, undoes BibtexEscaped,
// and the braces of the escaped form balance.
TEST(RecordWriters, BibtexEscapesReadBackAsTheyWere) {
  const char* values[] = {
      "{Klammern} und $5 & 10% # a_b",
      "ein \\ Rückstrich, `Gravis` und ~ ^",
      "8--10 und 1---2, ''zwei'' und '''drei'''",
      "unpaarig { und } so",
      "Łódź, Ärzte, β-Carotin",
  };
  for (const char* v : values) {
    SCOPED_TRACE(v);
    const std::string escaped = BibtexEscaped(v);
    EXPECT_EQ(LatexToText(escaped), v);
    int depth = 0;
    // Braces behind a backslash count too, because BibTeX itself counts them when it looks for the
    // end of a value. The depth is checked at each byte, since "}{" ends at 0 as well but passes
    // through -1, where the value would already be closed.
    for (char c : escaped) {
      depth += c == '{' ? 1 : c == '}' ? -1 : 0;
      ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
  }
}

TEST(RecordWriters, JsonStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString("\t\n\r\x0C\x01\x7F"), "\"\\t\\n\\r\\u000c\\u0001\\u007f\"");
  EXPECT_EQ(JsonString("Ärzte – β"), "\"Ärzte – β\"");
}

// A record whose values are written differently by the three formats, so that one fixture shows
// each writer's special cases.
ExportRecord Labelled() {
  ExportRecord r;
  r.id = "9";
  r.labelled = true;
  r.reference.type = ReferenceType::kBookChapter;
  r.reference.title.text = "Kapitel";
  // A name with a comma splits into family and given name for CSL. One without is literal, and
  // BibTeX needs braces around it, or its " and " would make two authors. "u. a." turns into "et
  // al." in RIS and "others" in BibTeX, and CSL leaves it out.
  r.reference.authors = {{"Kern, Anna", 0}, {"Smith and Sons", 0}, {"u. a.", 0}};
  r.reference.journal.text = "Sammelband";
  // RIS splits the range into SP 45 and EP 67, BibTeX doubles the hyphen, and CSL keeps it as it
  // stands.
  r.reference.pages.text = "45-67";
  r.reference.isbnIssn.text = "0012-345X";
  // One keyword, not two: BibTeX closes it with a semicolon so that the comma does not look like
  // the separator.
  r.reference.keywords = {{"Heart, artificial", {}}};
  // The second line looks like the RIS tag that ends a record. In RIS it must stay behind a U1 tag
  // of its own.
  r.reference.textLines = {{"erste", 0}, {"ER  - zweite", 0}};
  r.status = "deleted (status D)";
  return r;
}

// Whole records are compared, so field order, indentation and the closing lines are fixed too. RIS
// and BibTeX records end with a blank line, while the CSL object ends at its brace without comma
// or newline.
TEST(RecordWriters, LabelledRecordsInEachFormat) {
  const ExportRecord r = Labelled();
  EXPECT_EQ(RisRecord(r),
            "TY  - CHAP\nID  - 9\nTI  - Kapitel\nAU  - Kern, Anna\nAU  - Smith and Sons\n"
            "AU  - et al.\nT2  - Sammelband\nSP  - 45\nEP  - 67\nSN  - 0012-345X\n"
            "KW  - Heart, artificial\nU1  - erste\nU1  - ER  - zweite\n"
            "N1  - deleted (status D)\nER  - \n\n");
  EXPECT_EQ(BibtexRecord(r),
            "@incollection{qx9,\n  title = {Kapitel},\n"
            "  author = {Kern, Anna and {Smith and Sons} and others},\n"
            "  booktitle = {Sammelband},\n  pages = {45--67},\n  issn = {0012-345X},\n"
            "  keywords = {Heart, artificial;},\n  note = {erste\nER  - zweite},\n"
            "  annote = {deleted (status D)},\n}\n\n");
  EXPECT_EQ(CslJsonRecord(r),
            "  {\"id\": \"qx9\",\n   \"type\": \"chapter\",\n   \"title\": \"Kapitel\",\n"
            "   \"author\": [{\"family\": \"Kern\", \"given\": \"Anna\"}, "
            "{\"literal\": \"Smith and Sons\"}],\n"
            "   \"container-title\": \"Sammelband\",\n   \"page\": \"45-67\",\n"
            "   \"ISSN\": \"0012-345X\",\n   \"keyword\": \"Heart, artificial\",\n"
            "   \"note\": \"erste\\nER  - zweite\",\n   \"annote\": \"deleted (status D)\"}");
}

TEST(RecordWriters, TextsWithoutTheLayoutKeepTheirLinesAndKeys) {
  // The first line becomes the title and the others stay plain lines, so "Neubauer, Karin" is not
  // taken for an author. The empty last line counts as well: it gives an empty U1 and the line
  // break before the closing brace of the BibTeX note. An empty status writes no N1 or annote.
  const ExportRecord r = RecordOfText("5", {"Titel", "Neubauer, Karin", ""}, {"HAUS"}, "");
  EXPECT_FALSE(r.labelled);
  EXPECT_EQ(RisRecord(r),
            "TY  - GEN\nID  - 5\nTI  - Titel\nU1  - Neubauer, Karin\nU1  - \n"
            "KW  - HAUS\nER  - \n\n");
  EXPECT_EQ(BibtexRecord(r),
            "@misc{qx5,\n  title = {Titel},\n  keywords = {HAUS},\n"
            "  note = {Neubauer, Karin\n},\n}\n\n");
  // A title alone keeps its keys too: they may come from keywords it does not show.
  const ExportRecord alone = RecordOfText("6", {"Titel"}, {"HAUS"}, "");
  EXPECT_FALSE(alone.labelled);
  EXPECT_EQ(RisRecord(alone), "TY  - GEN\nID  - 6\nTI  - Titel\nKW  - HAUS\nER  - \n\n");
}

}  // namespace
}  // namespace qxdb
