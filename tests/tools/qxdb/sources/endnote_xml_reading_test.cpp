// Reading EndNote's XML export: style runs inside fields, line ends written
// as character references, one-line files, and records the XML breaks in.
#include <gtest/gtest.h>

#include "qxdb/sources/endnote_xml_source.h"
#include "structured_fixtures.h"

namespace qxdb {
namespace {

// Every text read through here is named "x.xml", which is why the messages expected below begin
// with that name. Strict is off unless asked for, so a record that can't be read turns into a
// warning and the read itself still succeeds.
Read ReadEndnote(const std::string& text, bool strict = false) {
  return ReadWith(ReadEndnoteXmlSource, text, "x.xml", strict);
}

std::string Records(const std::string& records) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records>" + records + "</records></xml>";
}

TEST(EndnoteXmlReading, StyleRunsAndLineEndsBecomeThePlainField) {
  const Read r = ReadWith(ReadEndnoteXmlSource, StructuredFixture("endnote.xml"), "e.xml");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  const Reference& a = r.references[0];
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.origin.line, 4);
  // "&amp;amp;" is an HTML entity the exporter escaped once more.
  EXPECT_EQ(a.title.text, "Moore im Wandel & Klima");
  EXPECT_EQ(a.title.line, 10);
  EXPECT_EQ(Texts(a.authors), (std::vector<std::string>{"Kern, Anna", "Lutz, Bernd"}));
  EXPECT_EQ(a.journal.text, "Ökologie heute");
  EXPECT_EQ(a.pages.text, "12-19");
  EXPECT_EQ(a.volume.text, "8");
  EXPECT_EQ(a.issue.text, "2");
  EXPECT_EQ(a.year.text, "2018");
  EXPECT_EQ(a.isbnIssn.text, "1234-5678");
  EXPECT_EQ(a.abstract.text, "Erste Zeile. Zweite Zeile.");
  EXPECT_EQ(a.doi.text, "10.1000/moor.8");
  EXPECT_EQ(a.url.text, "https://example.org/moor");
  EXPECT_EQ(a.language, "German");
  EXPECT_EQ(KeywordTexts(a), (std::vector<std::string>{"Moor", "Klima", "Torf"}));

  // A book section without a title of its own: its book stands in.
  const Reference& section = r.references[1];
  EXPECT_EQ(section.title.text, "[ohne Titel] Handbuch der Flüsse");
  EXPECT_EQ(section.origin.line, 23);
  EXPECT_TRUE(section.titleStandsIn);

  const Reference& book = r.references[2];
  EXPECT_EQ(book.type, ReferenceType::kBook);
  EXPECT_EQ(book.title.text, "Flussläufe");
  EXPECT_EQ(book.year.text, "1999");
  EXPECT_EQ(book.publisher.text, "Verlag am Fluss");
  EXPECT_EQ(book.place.text, "Köln");
  EXPECT_EQ(KeywordTexts(book), (std::vector<std::string>{"Fluss", "Ufer"}));

  EXPECT_EQ(r.report.skipped, 0u);
}

TEST(EndnoteXmlReading, OneLineFileNamesRecordsByNumber) {
  const Read r =
      ReadWith(ReadEndnoteXmlSource, StructuredFixture("endnote_one_line.xml"), "one.xml");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_EQ(r.references[0].title.text, "Gletscher");
  EXPECT_EQ(r.references[0].journal.text, "Tagung der Geografen");
  EXPECT_EQ(r.references[0].type, ReferenceType::kConferencePaper);
  EXPECT_EQ(r.references[1].title.text, "Schneegrenzen");
  EXPECT_EQ(r.references[1].type, ReferenceType::kThesis);
  EXPECT_NE(r.Warnings().find("one.xml:1: record skipped: record 2 without title and nothing to "
                              "stand in for it"),
            std::string::npos)
      << r.Warnings();
}

TEST(EndnoteXmlReading, BookSectionTakesEditorsAndTheBookAsSource) {
  const Read r = ReadEndnote(Records(
      "<record><ref-type name=\"Book Section\">5</ref-type><contributors><authors><author>A, B"
      "</author></authors><secondary-authors><author>Wang, Li</author></secondary-authors>"
      "</contributors><titles><title>Kapitel</title><secondary-title>Das Buch</secondary-title>"
      "</titles><electronic-resource-num>PMC12345</electronic-resource-num><urls><web-urls><url>"
      "http://x.org/k</url></web-urls></urls></record>"));
  ASSERT_EQ(r.references.size(), 1u);
  const Reference& c = r.references[0];
  EXPECT_EQ(c.type, ReferenceType::kBookChapter);
  // For a book section the secondary authors are the book's editors, so they must not end up among
  // the authors.
  EXPECT_EQ(Texts(c.editors), std::vector<std::string>{"Wang, Li"});
  // The chapter has a title, so the book's title goes into the journal field as the source and is
  // not used to stand in for a missing title.
  EXPECT_EQ(c.journal.text, "Das Buch");
  EXPECT_EQ(c.doi.text, "");  // an accession number is no DOI
  EXPECT_EQ(c.url.text, "http://x.org/k");
}

TEST(EndnoteXmlReading, BrokenRecordIsSkippedAndLaterOnesKept) {
  const std::string text = Records(
      "\n<record><titles><title>Eins</title></titles></record>\n"
      "<record><titles>\n<title>Zwei</titel></titles></record>\n"
      "<record><titles><title>Drei</title></titles></record>\n"
      "<record><titles><title>Vier</title></titles>\n"
      "<record><titles><title>F\u00fcnf</title></titles></record>\n"
      "<record><titles><title>Sechs &undefined;</title></titles></record>\n"
      "<record><titles><title>Sieben</title></titles>");
  const Read r = ReadEndnote(text);
  ASSERT_TRUE(r.status.ok) << r.status.message;
  std::vector<std::string> titles;
  for (const Reference& ref : r.references) titles.push_back(ref.title.text);
  // Vier has no end tag, yet Fünf behind it survives: the next <record> ends the open one instead
  // of being swallowed by it.
  EXPECT_EQ(titles, (std::vector<std::string>{"Eins", "Drei", "F\u00fcnf"}));
  EXPECT_EQ(r.references[1].origin.line, 5);
  EXPECT_EQ(r.references[2].origin.line, 7);
  // Zwei, Vier, Sechs and Sieben; with the three references kept this accounts for all seven
  // records.
  EXPECT_EQ(r.report.skipped, 4u);
  const std::string w = r.Warnings();
  // The message gives two lines: 3, where the record begins, and 4, where the parser gave up. The
  // search stops in the middle of the parser's own wording, so the rest of that wording may change
  // without failing the test.
  EXPECT_NE(w.find("x.xml:3: record skipped: record 2: the XML breaks at line 4 (Opening and "
                   "ending tag mismatch"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("x.xml:6: record skipped: record 4: not closed by </record> before the next "
                   "record"),
            std::string::npos)
      << w;
  EXPECT_NE(w.find("x.xml:8: record skipped: record 6: the XML breaks at line 8 (Entity "
                   "'undefined' not defined)"),
            std::string::npos)
      << w;
  // The last record runs into the closing tags that Records() appends. There is no later record to
  // end it, so the message speaks of the end instead.
  EXPECT_NE(w.find("x.xml:9: record skipped: record 7: not closed by </record> before the end"),
            std::string::npos)
      << w;

  const Read strict = ReadEndnote(text, true);
  EXPECT_FALSE(strict.status.ok);
  // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
  // prefix.
  EXPECT_EQ(strict.status.message.rfind("x.xml:3: record record 2: the XML breaks", 0), 0u)
      << strict.status.message;
}

TEST(EndnoteXmlReading, NoEntityOrDtdIsFetchedOrExpanded) {
  // A record is parsed alone: the entities the prologue declares are none
  // of its own, and the one that would read a file is never resolved.
  const Read r = ReadEndnote(
      "<?xml version=\"1.0\"?><!DOCTYPE xml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
      "<xml><records><record><titles><title>A&x;B</title></titles></record>\n"
      "<record><titles><title>C</title></titles></record></records></xml>");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  // One reference left means that the first record was dropped whole: the entity was neither
  // expanded nor silently removed, which would have given a title "AB".
  ASSERT_EQ(r.references.size(), 1u);
  EXPECT_EQ(r.references[0].title.text, "C");
  EXPECT_NE(r.Warnings().find("x.xml:2: record skipped: record 1: the XML breaks at line 2 "
                              "(Entity 'x' not defined)"),
            std::string::npos)
      << r.Warnings();
}

// Strict reading refuses them; otherwise the file's report says what they
// are instead, and the build goes on with the next file.
TEST(EndnoteXmlReading, FilesThatAreNoEndnoteXmlAreRefusedOrSaySo) {
  // The line is the one the strict message names: for the second text that is 2, where <rss>
  // stands, not 1 with the declaration. The shape is the full sentence the lenient report holds.
  const struct {
    std::string text;
    int line;
    std::string shape;
  } cases[] = {
      {"not xml at all", 1,
       "no <records> element before the first record; is it EndNote's XML export? its first "
       "line is \"not xml at all\""},
      {"<?xml version=\"1.0\"?>\n<rss><channel/></rss>", 2,
       "no <records> element before the first record; is it EndNote's XML export? it looks like "
       "XML (\"<?xml version=\"1.0\"?>\")"},
      {"", 1,
       "no <records> element before the first record; is it EndNote's XML export? it is "
       "empty"},
  };
  for (const auto& c : cases) {
    const Read strict = ReadEndnote(c.text, true);
    EXPECT_FALSE(strict.status.ok) << c.text;
    // Strict reading says just the first part of the shape, up to and including the first question
    // mark, the one behind "export". In the second case "<?xml" holds question marks as well, but
    // they come later and don't move the cut.
    const std::string why = c.shape.substr(0, c.shape.find('?') + 1);
    EXPECT_EQ(strict.status.message, "x.xml:" + std::to_string(c.line) + ": " + why);
    const Read lenient = ReadEndnote(c.text);
    EXPECT_TRUE(lenient.status.ok) << c.text;
    // A lenient read yields no references here but still notes the file, so the reason is found in
    // the report and not in the status.
    EXPECT_EQ(lenient.report.files.at(0).shape, c.shape);
  }
}

}  // namespace
}  // namespace qxdb
