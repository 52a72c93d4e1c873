// Reading RIS as exporters write it: wrappers around the records, tags with
// one blank, titles and journals from other fields, skipped records.
#include <gtest/gtest.h>

#include <sstream>

#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/ris_source.h"
#include "tools/qxdb/sources/source_read.h"

namespace qxdb {
namespace {

// Collects the status, references and report of one reading in a single value. The RIS reader
// fills the vector it is given, so no callback is needed as for MEDLINE. The fixed name "x.ris" is
// the one that the expected messages carry, and reading is lenient unless a test asks for strict.
Read ReadRis(const std::string& text, bool strict = false) {
  Read r;
  r.status = ReadRisSource(text, "x.ris", strict, r.references, r.report);
  return r;
}

TEST(RisReading, WrapperLinesAreSkippedAndCountedByKind) {
  // Each line outside the two records falls under one kind: three "Name: value" lines are header,
  // "1." and "2." are record numbers, the address is a link, and the closing sentence matches none
  // of these and is other. Two blank lines complete the nine.
  const Read r = ReadRis(
      "Provider: Ein Verlag\n"
      "Database: Katalog Plus\n"
      "Content: text/plain; charset=\"UTF-8\"\n"
      "\n"
      "1.\n"
      "TY  - JOUR\nTI  - Erster\nER  - \n"
      "https://example.org/record/1\n"
      "\n"
      "2.\n"
      "TY  - JOUR\nTI  - Zweiter\nER  - \n"
      "Link to the full text\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  const OutsideLines& o = r.report.files.at(0).outside;
  EXPECT_EQ(o.header, 3u);
  EXPECT_EQ(o.recordNumbers, 2u);
  EXPECT_EQ(o.links, 1u);
  EXPECT_EQ(o.blank, 2u);
  EXPECT_EQ(o.other, 1u);
  EXPECT_TRUE(r.report.warnings.Empty()) << r.Warnings();
  EXPECT_EQ(r.report.files.at(0).records, 2u);
}

TEST(RisReading, ATagOutsideARecordIsAWarningWithItsLine) {
  const Read r = ReadRis("TY  - JOUR\nTI  - A\nER  - \nKW  - verirrt\nER  - \n");
  ASSERT_TRUE(r.status.ok);
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.ris:4: tag KW outside a record (TY ... ER); line skipped\n"
            "qxdb: warning: x.ris:5: tag ER outside a record (TY ... ER); line skipped\n");
  // The stray keyword is dropped, not added to the reference that ended just before it.
  EXPECT_TRUE(r.references.at(0).keywords.empty());
}

// One blank before the hyphen is enough here, which makes ordinary text look like a tag: "US -
// basierter Daten" has the right shape, but US is no known tag, so the line is joined to the
// abstract with a blank. Three blanks, as before "Hof", are accepted too.
TEST(RisReading, TagsWithOneBlankAreTagsAndUnknownOnesContinueTheField) {
  const Read r = ReadRis(
      "TY - JOUR\n"
      "TI - Studie\n"
      "AB - Eine Untersuchung\n"
      "US - basierter Daten\n"
      "KW - Haus\n"
      "KW   - Hof\n"
      "ER - \n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 1u);
  EXPECT_EQ(r.references[0].title.text, "Studie");
  EXPECT_EQ(r.references[0].abstract.text, "Eine Untersuchung US - basierter Daten");
  ASSERT_EQ(r.references[0].keywords.size(), 2u);
  EXPECT_EQ(r.references[0].keywords[0].text, "Haus");
  EXPECT_EQ(r.references[0].keywords[1].text, "Hof");
  EXPECT_EQ(r.references[0].keywords[1].origin.line, 6);
}

struct FieldCase {
  const char* name;
  std::string fields;  // tag lines between TY and ER
  std::string title, journal, year, abstract;
};

// Rank decides and not position in the record: T1 stands first in the first case, yet TI gives the
// title. A field used as the title is not used again, so T2 alone leaves no journal, while T2
// beside BT becomes one. A year is taken out of its surroundings, "c1987" giving 1987, and a PY
// without one passes the choice on to Y1. Fields of lower rank are not appended to the chosen one.
TEST(RisReading, TitleJournalYearAndAbstractComeFromTheFirstFieldPresent) {
  const FieldCase cases[] = {
      {"TI before T1", "T1  - Eins\nTI  - Zwei\n", "Zwei", "", "", ""},
      {"T1 alone", "T1  - Eins\n", "Eins", "", "", ""},
      {"ST before CT", "CT  - Unveröffentlicht\nST  - Kurz\n", "Kurz", "", "", ""},
      {"CT before BT", "BT  - Buch\nCT  - Kapitel\n", "Kapitel", "", "", ""},
      {"BT before T2", "T2  - Reihe\nBT  - Buch\n", "Buch", "Reihe", "", ""},
      {"T2, not again as journal", "T2  - Zeitschrift\nPY  - 2001\n", "Zeitschrift", "", "2001",
       ""},
      {"JF last, JA then the journal", "JF  - Journal of X\nJA  - J X\n", "Journal of X", "J X", "",
       ""},
      {"JO first of the journals, not run together",
       "TI  - T\nT2  - Zwei\nJA  - Abk\nJF  - Voll\nJO  - Jo\n", "T", "Jo", "", ""},
      {"JF before JA", "TI  - T\nJA  - Abk\nJF  - Voll\n", "T", "Voll", "", ""},
      {"year of PY alone", "TI  - T\nPY  - 1999/05/12/\n", "T", "", "1999", ""},
      {"Y1 when PY has no year", "TI  - T\nPY  - n.d.\nY1  - c1987\n", "T", "", "1987", ""},
      {"DA last", "TI  - T\nDA  - May 2003\n", "T", "", "2003", ""},
      {"AB before N2, not run together", "TI  - T\nN2  - Zwei\nAB  - Eins\n", "T", "", "", "Eins"},
      {"N2 alone", "TI  - T\nN2  - Zwei\n", "T", "", "", "Zwei"},
      {"an empty TI does not count", "TI  - \nST  - Kurz\n", "Kurz", "", "", ""},
      {"a second TI does not run into the first", "TI  - Eins\nTI  - Eins\nmehr\n", "Eins", "", "",
       ""},
  };
  for (const FieldCase& c : cases) {
    const Read r = ReadRis("TY  - JOUR\n" + c.fields + "ER  - \n");
    ASSERT_TRUE(r.status.ok) << c.name;
    ASSERT_EQ(r.references.size(), 1u) << c.name << ": " << r.Warnings();
    const Reference& ref = r.references[0];
    EXPECT_EQ(ref.title.text, c.title) << c.name;
    EXPECT_EQ(ref.journal.text, c.journal) << c.name;
    EXPECT_EQ(ref.year.text, c.year) << c.name;
    EXPECT_EQ(ref.abstract.text, c.abstract) << c.name;
  }
}

// U1 lines are the document text as qxdb export writes it: each one a line
// as it stands, behind the lines the other fields make.
TEST(RisReading, TextLinesAreTakenAsTheyStand) {
  // One blank after the hyphen belongs to the tag and the rest is text, so two of the three blanks
  // before the indented word survive, as do the tab and blank at its end. "U1  - " and "U1  -"
  // both give an empty line. An untagged line still continues the U1 before it, and "ER  - "
  // inside a U1 value does not end the record.
  const Read r = ReadRis(
      "TY  - GEN\nTI  - Titel\nAU  - Kern, Anna\nU1  -   eingerückt\t \nU1  - \nU1  -\n"
      "U1  - weiter\nfortgesetzt\nKW  - A\nU1  - ER  - kein Ende\nER  - \n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 1u) << r.Warnings();
  TextFields plain;
  plain.layout = TextLayout::kPlain;
  const SourceDocument d = DocumentOfReference(r.references[0], plain);
  EXPECT_EQ(d.title, "Titel");
  EXPECT_EQ(d.lines, (std::vector<std::string>{"Kern, Anna", "  eingerückt\t ", "", "",
                                               "weiter fortgesetzt", "ER  - kein Ende"}));
  EXPECT_EQ(d.lineOrigins.at(1).line, 4);
  // Naming just the title removes the author's line, so the six lines above become five, in both
  // layouts.
  for (const TextLayout layout : {TextLayout::kPlain, TextLayout::kLabelled}) {
    EXPECT_EQ(
        DocumentOfReference(r.references[0], *TextFieldsByNames("title", layout)).lines.size(), 5u)
        << "the text lines stay whatever --fields names";
  }
}

TEST(RisReading, RecordsWithoutTitleAreSkippedAndTheRestRead) {
  const Read r = ReadRis(
      "TY  - JOUR\nAU  - Niemand\nER  - \n"
      "TY  - JOUR\nTI  - Gut\nER  - \n"
      "TY  - BOOK\nER  - \n");
  ASSERT_TRUE(r.status.ok);
  ASSERT_EQ(r.references.size(), 1u);
  EXPECT_EQ(r.references[0].title.text, "Gut");
  EXPECT_EQ(r.references[0].origin.line, 4);
  EXPECT_EQ(r.report.skipped, 2u);
  // A warning gives the line of the record's TY, here 1 and 7. The author in the first record does
  // not save it, because RIS takes a title from the listed fields alone.
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.ris:1: record skipped: without title (TI, T1, ST, CT, BT, T2 or "
            "JF)\n"
            "qxdb: warning: x.ris:7: record skipped: without title (TI, T1, ST, CT, BT, T2 or "
            "JF)\n");
}

TEST(RisReading, AMissingErEndsTheRecordAtTheNextTyOrTheEnd) {
  const Read r = ReadRis("TY  - JOUR\nTI  - Eins\nTY  - JOUR\nTI  - Zwei\n");
  ASSERT_TRUE(r.status.ok);
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_EQ(r.references[1].title.text, "Zwei");
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.ris:3: TY inside a record: the record of line 1 ends here\n"
            "qxdb: warning: x.ris:3: record not ended by ER; it ends with the file\n");
}

TEST(RisReading, StrictModeStopsAtTheFirstProblem) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"Provider: X\nTY  - JOUR\nTI  - A\nER  - \n", "x.ris:1: text outside a record (TY ... ER)"},
      {"TY  - JOUR\nER  - \nTY  - JOUR\nTI  - A\nER  - \n",
       "x.ris:1: record without title (TI, T1, ST, CT, BT, T2 or JF)"},
      {"TY  - JOUR\nTI  - A\nER  - \nKW  - k\n", "x.ris:4: tag KW outside a record"},
      {"\n\n", "x.ris:1: no record (no TY line)"},
  };
  for (const auto& c : cases) {
    const Read r = ReadRis(c.text, true);
    EXPECT_FALSE(r.status.ok) << c.text;
    EXPECT_EQ(r.status.message, c.message);
    // The same text has to pass in lenient mode, which shows that strictness causes the failure.
    // This includes the text of blank lines alone: finding no record is no error there.
    EXPECT_TRUE(ReadRis(c.text, false).status.ok) << "tolerated: " << c.text;
  }
}

// Five messages of a kind are printed and the rest become a number, so eight give five lines and
// "3 more alike". The limit applies per kind, which is why the single "other" message still
// appears in full after them.
TEST(WarningLog, ManyOfAKindAreSummarised) {
  WarningLog log;
  for (int line = 1; line <= 8; ++line) log.Add("alike", "f:" + std::to_string(line) + ": a");
  log.Add("other", "f:9: b");
  std::ostringstream s;
  log.Print(s);
  EXPECT_EQ(s.str(),
            "qxdb: warning: f:1: a\nqxdb: warning: f:2: a\nqxdb: warning: f:3: a\n"
            "qxdb: warning: f:4: a\nqxdb: warning: f:5: a\nqxdb: warning: 3 more alike\n"
            "qxdb: warning: f:9: b\n");
  // The count covers all eight messages, including the three that were not printed.
  EXPECT_EQ(log.Count("alike"), 8u);
}

}  // namespace
}  // namespace qxdb
