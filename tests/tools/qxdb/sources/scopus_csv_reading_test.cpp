// Reading Scopus's CSV export: the current and an older layout, quoted
// headers behind a byte order mark, records with more fields than the
// header, headers in another language, and records that break.
#include <gtest/gtest.h>

#include "qxdb/sources/scopus_csv_source.h"
#include "structured_fixtures.h"

namespace qxdb {
namespace {

// Texts built in the tests are read under the name x.csv, which the expected messages therefore
// begin with. With strict off a broken record is skipped and reported as a warning; with strict on
// the first one makes the whole read fail.
Read ReadScopus(const std::string& text, bool strict = false) {
  return ReadWith(ReadScopusCsvSource, text, "x.csv", strict);
}

TEST(ScopusCsvReading, CurrentLayoutFillsEveryField) {
  const Read r = ReadWith(ReadScopusCsvSource, StructuredFixture("scopus.csv"), "s.csv");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  const Reference& a = r.references[0];
  EXPECT_EQ(a.origin.line, 2);
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.title.text, "Rules for p < 0.05 & beyond");
  // The full names, without the author ids.
  EXPECT_EQ(Texts(a.authors), (std::vector<std::string>{"Carmone Jr., Frank J.", "Kara, Ali"}));
  EXPECT_EQ(a.year.text, "1997");
  EXPECT_EQ(a.journal.text, "Journal of Testing");
  EXPECT_EQ(a.volume.text, "12");
  EXPECT_EQ(a.issue.text, "4");
  EXPECT_EQ(a.pages.text, "538-549");
  EXPECT_EQ(a.doi.text, "10.1016/test.1997.538");
  EXPECT_EQ(a.url.text, "https://www.scopus.com/inward/record.uri?eid=2-s2.0-0031&partnerID=40");
  EXPECT_EQ(a.abstract.text, "Tests, when p < 0.05, are reported. © 1997 Elsevier");
  EXPECT_EQ(KeywordTexts(a),
            (std::vector<std::string>{"Testing", "Statistics", "P-values", "Hypothesis tests"}));
  EXPECT_EQ(a.publisher.text, "Elsevier");
  // The number stays text, so its leading zero survives.
  EXPECT_EQ(a.isbnIssn.text, "01234567");
  EXPECT_EQ(a.language, "English");

  // Its quoted field runs over two lines; the next record starts behind it.
  const Reference& b = r.references[1];
  EXPECT_EQ(b.origin.line, 4);
  EXPECT_EQ(b.title.text, "Rivers, deltas and \"wetlands\"");
  EXPECT_EQ(b.type, ReferenceType::kConferencePaper);
  EXPECT_EQ(b.pages.text, "e17");
  EXPECT_EQ(b.abstract.text, "");  // "[No abstract available]"
  EXPECT_EQ(Texts(b.editors), (std::vector<std::string>{"Berg U.", "Kern A."}));
  EXPECT_EQ(b.isbnIssn.text, "978-1-23-456789-0");

  // No title, but an abstract to stand in for it.
  const Reference& c = r.references[2];
  EXPECT_EQ(c.title.text, "[ohne Titel] Only an abstract.");
  EXPECT_TRUE(c.titleStandsIn);
  EXPECT_EQ(r.report.skipped, 0u);
}

TEST(ScopusCsvReading, OlderLayoutPairsNamesWithInitials) {
  const Read r = ReadWith(ReadScopusCsvSource, StructuredFixture("scopus_older.csv"), "o.csv");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_EQ(Texts(r.references[0].authors),
            (std::vector<std::string>{"Zanakis, S.H.", "Kara, A.", "Carmone Jr., F.J."}));
  EXPECT_EQ(r.references[0].pages.text, "1-20");
  EXPECT_EQ(r.references[1].origin.line, 4);
  EXPECT_EQ(Texts(r.references[1].authors), std::vector<std::string>{"Berg, U."});
  EXPECT_EQ(r.references[1].type, ReferenceType::kJournalArticle);  // "Review"
  // A blank line is counted as lying outside the records. It gives neither an empty reference nor
  // a skipped record.
  EXPECT_EQ(r.report.files.at(0).outside.blank, 1u);
}

// Makes one CSV line with every field quoted. The row is empty only before the first field, since
// even an empty field adds two quotes, so {"", "a"} gives "","a" with its comma in place. Quotes
// inside a field are not doubled, so callers pass fields without any.
std::string Row(const std::vector<std::string>& fields) {
  std::string row;
  for (const std::string& f : fields) row += (row.empty() ? "\"" : ",\"") + f + "\"";
  return row + "\n";
}

// None of these headers names a "Title" column, so the fields can only be found by their position.
// That works for a known number and order of columns, and the test tries two such layouts and one
// that fits neither.
TEST(ScopusCsvReading, HeaderInAnotherLanguageIsReadInTheStandardOrder) {
  // The citation export: 19 columns.
  const std::string header =
      Row({"Autoren", "Vollständige Namen", "Autoren-ID", "Titel", "Jahr", "Quelle", "Band",
           "Ausgabe", "Art.-Nr.", "Seite Anfang", "Seite Ende", "Zitiert von", "DOI", "Link",
           "Dokumenttyp", "Stadium", "Open Access", "Quelle", "EID"});
  const std::string row =
      Row({"Kern A.", "Kern, Anna (1)", "1", "Moore", "2001", "Z", "3", "", "", "5", "9", "",
           "10.1/m", "https://www.scopus.com/m", "Article", "Final", "", "Scopus", "2-s2.0-1"});
  const Read r = ReadScopus(header + row);
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 1u);
  EXPECT_EQ(r.references[0].title.text, "Moore");
  EXPECT_EQ(r.references[0].year.text, "2001");
  EXPECT_EQ(Texts(r.references[0].authors), std::vector<std::string>{"Kern, Anna"});
  // Start and end page come from two columns, 5 and 9, and are joined into one range.
  EXPECT_EQ(r.references[0].pages.text, "5-9");

  // The full export in the older order, with two funding columns between
  // head and tail.
  std::vector<std::string> names(24 + 2 + 20, "?");
  // Both rows are 46 fields wide: 24 of the head, 2 of funding and 20 of the tail. The "?" names
  // make sure that no header text can help.
  std::vector<std::string> fields(names.size(), "");
  // Title, year, abstract and keywords sit at indexes 2, 3, 16 and 17, all within the head, so the
  // two extra columns do not move them. The id goes into the last field, index 45, which is
  // counted from the end.
  fields[2] = "Alt";
  fields[3] = "1999";
  fields[16] = "Ein Abstract.";
  fields[17] = "Moor; Torf";
  fields[names.size() - 1] = "2-s2.0-9";
  const Read older = ReadScopus(Row(names) + Row(fields));
  ASSERT_TRUE(older.status.ok) << older.status.message;
  ASSERT_EQ(older.references.size(), 1u);
  EXPECT_EQ(older.references[0].title.text, "Alt");
  EXPECT_EQ(older.references[0].abstract.text, "Ein Abstract.");
  EXPECT_EQ(KeywordTexts(older.references[0]), (std::vector<std::string>{"Moor", "Torf"}));

  // Columns in no standard order are refused, not guessed.
  const Read unknown = ReadScopus("\"A\",\"B\",\"C\"\n\"x\",\"1999\",\"z\"\n");
  EXPECT_FALSE(unknown.status.ok);
  // Searching backwards from position 0 can match only at the start, so this checks how the
  // message begins and leaves its ending free.
  EXPECT_EQ(unknown.status.message.rfind("x.csv:1: the header names no \"Title\" column", 0), 0u)
      << unknown.status.message;
}

TEST(ScopusCsvReading, BrokenQuotingCostsTheRecordItBreaks) {
  const std::string text =
      "Authors,Title,Year\n"
      "\"A B.\",\"Eins\",2001\n"
      "\"C D.\",\"Zwei,2002\n"  // the quote stays open into the next line
      "\"E F.\",\"Drei\",2003\n"
      "G,\"Vier\"x,2004\n"  // text behind a closing quote
      "\"I\",\"F\u00fcnf\",2006\n"
      "\"J\",\"Sechs\n";  // never closed
  const Read r = ReadScopus(text);
  ASSERT_TRUE(r.status.ok) << r.status.message;
  std::vector<std::string> titles;
  for (const Reference& ref : r.references) titles.push_back(ref.title.text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Eins", "Drei", "F\u00fcnf"}));
  EXPECT_EQ(r.references[1].origin.line, 4);
  EXPECT_EQ(r.report.skipped, 3u);
  const std::string w = r.Warnings();
  // The warning leads with the line the record starts on and adds the line where it broke, here 3
  // and 4.
  EXPECT_NE(w.find("x.csv:3: record skipped: with a quote inside a field or text behind a "
                   "closing quote (at line 4)"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("x.csv:5: record skipped: with a quote inside a field"), std::string::npos) << w;
  EXPECT_NE(w.find("x.csv:7: record skipped: with a quoted field not closed before the end of "
                   "the file"),
            std::string::npos)
      << w;

  // The same text now fails at its first broken record, and the message says "record with" where
  // the warning said "record skipped: with".
  const Read strict = ReadScopus(text, true);
  EXPECT_FALSE(strict.status.ok);
  EXPECT_EQ(strict.status.message.rfind("x.csv:3: record with a quote inside a field", 0), 0u)
      << strict.status.message;
}

TEST(ScopusCsvReading, HeaderLineTellsTheFormat) {
  // A header is known with or without quotes, and a byte order mark before the first quote must
  // not hide it.
  EXPECT_TRUE(
      IsScopusCsvHeaderLine("\xEF\xBB\xBF\"Authors\",\"Author full names\",\"Title\",\"Year\""));
  EXPECT_TRUE(IsScopusCsvHeaderLine("Authors,Author(s) ID,Title,Year"));
  // The words Authors and Title alone are not enough: here they stand in running text, not as
  // whole fields between commas.
  EXPECT_FALSE(IsScopusCsvHeaderLine("Authors: Kern, Title: Moore"));
  EXPECT_FALSE(IsScopusCsvHeaderLine("PT\tAU\tTI"));
}

}  // namespace
}  // namespace qxdb
