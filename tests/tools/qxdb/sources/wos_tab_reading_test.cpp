// Reading Web of Science's tab-delimited export: its UTF-16 form with a byte
// order mark, the columns named by field tags, and lines that are no record.
#include <gtest/gtest.h>

#include "qxdb/sources/wos_tab_source.h"
#include "structured_fixtures.h"

namespace qxdb {
namespace {

Read ReadWosTab(const std::string& text, bool strict = false) {
  return ReadWith(ReadWosTabSource, text, "x.txt", strict);
}

TEST(WosTabReading, Utf16ExportFillsEveryField) {
  const std::string text = StructuredFixture("wos_utf16le.txt");
  // StructuredFixture gives an empty string when the file cannot be read or decoded. Stopping here
  // keeps that apart from a reader that finds no records.
  ASSERT_FALSE(text.empty());
  const Read r = ReadWith(ReadWosTabSource, text, "w.txt");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  const Reference& a = r.references[0];
  EXPECT_EQ(a.origin.line, 2);
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.title.text, "Insights on linking forests, trees, and people");
  EXPECT_EQ(Texts(a.authors), (std::vector<std::string>{"Ostrom, Elinor", "Nagendra, Harini"}));
  EXPECT_EQ(a.journal.text, "PROCEEDINGS OF THE NATIONAL ACADEMY OF SCIENCES");
  EXPECT_EQ(a.year.text, "2006");
  EXPECT_EQ(a.volume.text, "103");
  EXPECT_EQ(a.issue.text, "51");
  EXPECT_EQ(a.pages.text, "19224-19231");
  EXPECT_EQ(a.doi.text, "10.1073/pnas.0607962103");
  EXPECT_EQ(a.abstract.text, "Forests & people.");
  EXPECT_EQ(a.publisher.text, "NATL ACAD SCIENCES");
  EXPECT_EQ(a.place.text, "WASHINGTON");
  EXPECT_EQ(a.isbnIssn.text, "0027-8424");
  EXPECT_EQ(a.language, "English");
  EXPECT_EQ(KeywordTexts(a),
            (std::vector<std::string>{"forest", "institutions", "MANAGEMENT", "COMMONS"}));

  const Reference& b = r.references[1];
  EXPECT_EQ(b.type, ReferenceType::kBookChapter);
  EXPECT_EQ(Texts(b.authors), std::vector<std::string>{"Berg, U"});  // AU without AF
  EXPECT_EQ(Texts(b.editors), std::vector<std::string>{"Kern, A"});
  EXPECT_EQ(b.pages.text, "e5");
  EXPECT_EQ(b.isbnIssn.text, "978-3-16-148410-0");

  // No title, but a journal to stand in for it.
  EXPECT_EQ(r.references[2].title.text, "[ohne Titel] NO TITLE JOURNAL");
  EXPECT_EQ(r.references[2].origin.line, 4);
  EXPECT_EQ(r.report.skipped, 1u);
  const std::string w = r.Warnings();
  EXPECT_NE(w.find("w.txt:5: record skipped: without a tab between its fields"), std::string::npos)
      << w;
  EXPECT_EQ(r.report.files.at(0).outside.blank, 1u);
}

TEST(WosTabReading, ColumnsGoByTheHeaderNotByPlace) {
  // The title comes second and the authors fourth here, so reading by fixed places would fail. The
  // second record has seven cells for five columns, and the two surplus ones do not spoil it. The
  // third ends after its title, which leaves the remaining fields empty. The DOI loses its
  // resolver address and keeps "10.1/x".
  const Read r = ReadWosTab(
      "PT\tTI\tPY\tAU\tDI\n"
      "J\tErster\t2001\tA, B\thttps://doi.org/10.1/x\n"
      "C\tZweiter\t\t\t\tmore\tfields\n"
      "J\tDritter\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  EXPECT_EQ(r.references[0].year.text, "2001");
  EXPECT_EQ(r.references[0].doi.text, "10.1/x");
  EXPECT_EQ(r.references[1].type, ReferenceType::kConferencePaper);
  EXPECT_EQ(r.references[2].title.text, "Dritter");
  EXPECT_TRUE(r.references[2].authors.empty());
}

TEST(WosTabReading, AFileWithoutTheHeaderIsRefused) {
  const Read r = ReadWosTab("\nJ\tTitel\t2001\n", true);
  EXPECT_FALSE(r.status.ok);
  // A result of 0 from rfind with position 0 means that the message begins with this text; what
  // follows it is left open.
  EXPECT_EQ(r.status.message.rfind("x.txt:2: no header line of field tags", 0), 0u)
      << r.status.message;
  // Read leniently, the file's report says so, and what the file looks like.
  const Read lenient = ReadWosTab("\nJ\tTitel\t2001\n");
  EXPECT_TRUE(lenient.status.ok);
  EXPECT_EQ(lenient.report.files.at(0).shape,
            "no header line of field tags (\"PT\", a tab, \"AU\" ...); is it Web of Science's "
            "tab-delimited export? its first line is \"J\tTitel\t2001\"");
  const Read strict = ReadWosTab("PT\tTI\tPY\nJ\t\t2001\n", true);
  EXPECT_FALSE(strict.status.ok);
  EXPECT_EQ(strict.status.message,
            "x.txt:2: record without title and nothing to stand in for it (no abstract, note, "
            "keywords, source, DOI or URL)");
}

// What tells the formats apart is the tab behind PT, where the tagged export has a blank. A UTF-8
// byte order mark in front does no harm, but "PT" and a tab with no further tag are not enough.
// The second tag need not be AU, as the header "PT, TI, PY" above shows.
TEST(WosTabReading, HeaderLineTellsTheFormatApartFromTheTaggedExport) {
  EXPECT_TRUE(IsWosTabHeaderLine("PT\tAU\tBA\tBE"));
  EXPECT_TRUE(IsWosTabHeaderLine("\xEF\xBB\xBFPT\tAU\tTI"));
  EXPECT_FALSE(IsWosTabHeaderLine("PT J"));
  EXPECT_FALSE(IsWosTabHeaderLine("FN Clarivate Analytics Web of Science"));
  EXPECT_FALSE(IsWosTabHeaderLine("PT\t"));
}

}  // namespace
}  // namespace qxdb
