// What every reader of the exports of literature databases makes of the
// records it meets: a record with a title, its fields' character references
// decoded; one without a title that holds an abstract, kept under a
// stand-in title; one with nothing usable, skipped with its file, line and
// reason; and a file of another format, which says what it looks like.
#include <gtest/gtest.h>

#include "qxdb/sources/csl_json_source.h"
#include "qxdb/sources/endnote_xml_source.h"
#include "qxdb/sources/medline_source.h"
#include "qxdb/sources/scopus_csv_source.h"
#include "qxdb/sources/stand_in_title.h"
#include "qxdb/sources/wos_source.h"
#include "qxdb/sources/wos_tab_source.h"
#include "structured_fixtures.h"

namespace qxdb {
namespace {

struct FormatCase {
  const char* name;
  StructuredReader reader;
  const char* file;
  // Three records: "Moor &amp; Heide" by "M&uuml;ller, Karl" with the
  // keyword "Moor &amp; Torf" and the abstract "Vor &#8211; nach"; one of
  // an abstract alone; one of an author and a year alone, at nothingLine.
  std::string text;
  int nothingLine;
};

const FormatCase kFormats[] = {
    {"MEDLINE", ReadMedlineSource, "x.nbib",
     "PMID- 1\n"
     "TI  - Moor &amp; Heide\n"
     "FAU - M&uuml;ller, Karl\n"
     "DP  - 2001\n"
     "AB  - Vor &#8211; nach\n"
     "OT  - Moor &amp; Torf\n"
     "\n"
     "PMID- 2\n"
     "AB  - Nur eine Zusammenfassung\n"
     "\n"
     "PMID- 3\n"
     "FAU - Weber, Hans\n"
     "DP  - 1999\n",
     11},
    {"Web of Science", ReadWosSource, "x.ciw",
     "FN Clarivate Analytics Web of Science\n"
     "VR 1.0\n"
     "PT J\n"
     "AF M&uuml;ller, Karl\n"
     "TI Moor &amp; Heide\n"
     "PY 2001\n"
     "DE Moor &amp; Torf\n"
     "AB Vor &#8211; nach\n"
     "ER\n"
     "\n"
     "PT J\n"
     "AB Nur eine Zusammenfassung\n"
     "ER\n"
     "\n"
     "PT J\n"
     "AF Weber, Hans\n"
     "PY 1999\n"
     "ER\n"
     "EF\n",
     15},
    {"Web of Science tab-delimited", ReadWosTabSource, "x.txt",
     "PT\tAU\tAF\tTI\tDE\tAB\tPY\n"
     "J\tM&uuml;ller, K\tM&uuml;ller, Karl\tMoor &amp; Heide\tMoor &amp; Torf\tVor &#8211; "
     "nach\t2001\n"
     "J\t\t\t\t\tNur eine Zusammenfassung\t\n"
     "J\tWeber, H\tWeber, Hans\t\t\t\t1999\n",
     4},
    {"Scopus CSV", ReadScopusCsvSource, "x.csv",
     "Authors,Author full names,Title,Year,Abstract,Author Keywords,Document Type,Source,EID\n"
     "\"M&uuml;ller K.\",\"M&uuml;ller, Karl (1)\",\"Moor &amp; Heide\",2001,\"Vor &#8211; "
     "nach\",\"Moor &amp; Torf\",Article,Scopus,2-s2.0-1\n"
     "\"\",\"\",\"\",2002,\"Nur eine Zusammenfassung\",\"\",Article,Scopus,2-s2.0-2\n"
     "\"Weber H.\",\"Weber, Hans (2)\",\"\",1999,\"\",\"\",Article,Scopus,2-s2.0-3\n",
     4},
    {"CSL-JSON", ReadCslJsonSource, "x.json",
     "[\n"
     "{\"id\": \"a\", \"type\": \"article-journal\", \"title\": \"Moor &amp; Heide\", \"author\": "
     "[{\"family\": \"M&uuml;ller\", \"given\": \"Karl\"}], \"issued\": {\"date-parts\": "
     "[[2001]]}, \"abstract\": \"Vor &#8211; nach\", \"keyword\": \"Moor &amp; Torf\"},\n"
     "{\"id\": \"b\", \"abstract\": \"Nur eine Zusammenfassung\"},\n"
     "{\"id\": \"c\", \"author\": [{\"family\": \"Weber\", \"given\": \"Hans\"}], \"issued\": "
     "{\"date-parts\": [[1999]]}}\n"
     "]\n",
     4},
    // XML escapes the references once more: "&amp;amp;" is the text "&amp;".
    {"EndNote XML", ReadEndnoteXmlSource, "x.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<xml><records>\n"
     "<record><ref-type name=\"Journal Article\">17</ref-type><contributors><authors><author>"
     "M&amp;uuml;ller, Karl</author></authors></contributors><titles><title>Moor &amp;amp; "
     "Heide</title></titles><keywords><keyword>Moor &amp;amp; Torf</keyword></keywords>"
     "<abstract>Vor &amp;#8211; nach</abstract><dates><year>2001</year></dates></record>\n"
     "<record><abstract>Nur eine Zusammenfassung</abstract></record>\n"
     "<record><contributors><authors><author>Weber, Hans</author></authors></contributors>"
     "<dates><year>1999</year></dates></record>\n"
     "</records></xml>\n",
     5},
};

TEST(RecordOutcomes, EveryReaderDecodesStandsInAndSkipsWithTheReason) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    const Read r = ReadWith(c.reader, c.text, c.file);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    ASSERT_EQ(r.references.size(), 2u) << r.Warnings();

    const Reference& full = r.references[0];
    EXPECT_EQ(full.title.text, "Moor & Heide");
    EXPECT_FALSE(full.titleStandsIn);
    ASSERT_FALSE(full.authors.empty());
    EXPECT_EQ(full.authors[0].text, "Müller, Karl");
    EXPECT_EQ(full.abstract.text, "Vor \xE2\x80\x93 nach");
    EXPECT_EQ(KeywordTexts(full), std::vector<std::string>{"Moor & Torf"});
    EXPECT_EQ(full.year.text, "2001");

    const Reference& abstractOnly = r.references[1];
    EXPECT_EQ(abstractOnly.title.text, "[ohne Titel] Nur eine Zusammenfassung");
    EXPECT_TRUE(abstractOnly.titleStandsIn);

    EXPECT_EQ(r.report.skipped, 1u);
    EXPECT_EQ(r.report.files.at(0).records, 2u);
    EXPECT_NE(r.Warnings().find(std::string(c.file) + ":" + std::to_string(c.nothingLine) +
                                ": record skipped: "),
              std::string::npos)
        << r.Warnings();
    EXPECT_NE(r.Warnings().find(kNothingUsable), std::string::npos) << r.Warnings();

    const Read strict = ReadWith(c.reader, c.text, c.file, true);
    EXPECT_FALSE(strict.status.ok);
    const std::string where = std::string(c.file) + ":" + std::to_string(c.nothingLine) + ": ";
    EXPECT_EQ(strict.status.message.rfind(where + "record ", 0), 0u) << strict.status.message;
    EXPECT_NE(strict.status.message.find(kNothingUsable), std::string::npos);
  }
}

// A BibTeX file given to each reader: nothing is read, the build goes on,
// and the file's line in the summary says what it is.
TEST(RecordOutcomes, AFileOfAnotherFormatSaysWhatItLooksLike) {
  const std::string bibtex = "@article{k, title={Moor}}\n";
  const std::string looks = "it looks like BibTeX (\"@article{k, title={Moor}}\")";
  const struct {
    StructuredReader reader;
    const char* file;
    std::string why;  // the shape begins with it
  } cases[] = {
      {ReadMedlineSource, "x.nbib",
       "no record (no field line such as \"PMID- \"); is it MEDLINE? "},
      {ReadWosSource, "x.ciw", "no record (no PT line); is it Web of Science? "},
      {ReadWosTabSource, "x.txt", "no header line of field tags"},
      {ReadScopusCsvSource, "x.csv", "the header names no \"Title\" column"},
      {ReadCslJsonSource, "x.json", "not JSON: "},
      {ReadEndnoteXmlSource, "x.xml", "no <records> element before the first record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Read r = ReadWith(c.reader, bibtex, c.file);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(r.references.empty());
    const std::string& shape = r.report.files.at(0).shape;
    EXPECT_EQ(shape.rfind(c.why, 0), 0u) << shape;
    EXPECT_EQ(shape.substr(shape.size() - std::min(shape.size(), looks.size())), looks) << shape;
    EXPECT_FALSE(ReadWith(c.reader, bibtex, c.file, true).status.ok);
  }
}

}  // namespace
}  // namespace qxdb
