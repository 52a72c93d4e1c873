// Reading Web of Science's tagged export, as written now and in the older
// ISI format: the header and end of file, names one per line, fields
// wrapped over lines, missing ERs and broken records.
#include <gtest/gtest.h>

#include "qxdb/sources/tagged_lines.h"
#include "qxdb/sources/wos_source.h"
#include "tools/qxdb/sources/tagged_fixture.h"

namespace qxdb {
namespace {

using Strings = std::vector<std::string>;

// The made-up file name matters to the tests: reports begin with it and the line, as in "x.ciw:5:
// ...".
TaggedRead ReadWos(const std::string& text, bool strict = false) {
  return ReadTagged(ReadWosSource, text, "x.ciw", strict);
}

TEST(WosReading, SavedRecordsFillTheCatalogueRecord) {
  const TaggedRead r = ReadWos(FixtureText("savedrecs.ciw"));
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_TRUE(r.report.warnings.Empty()) << r.Warnings();
  const OutsideLines& o = r.report.files.at(0).outside;
  EXPECT_EQ(o.header, 3u) << "FN, VR and EF";
  EXPECT_EQ(o.blank, 2u);
  EXPECT_EQ(o.other, 0u);

  const Reference& a = r.references[0];
  // Lines count from 1, and a record's line is that of its PT, here right behind the FN and VR
  // lines.
  EXPECT_EQ(a.origin.line, 3);
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.title.text,
            "Grassland restoration after fire: seed banks and the return of pollinators");
  EXPECT_EQ(a.title.line, 8);
  EXPECT_EQ(Texts(a.authors), (Strings{"Moreau, Camille", "Ibrahim, Yusuf"}));
  // Each name keeps the line it stands on, not the line where its field begins.
  EXPECT_EQ(a.authors[1].line, 7);
  EXPECT_EQ(a.journal.text, "ECOLOGICAL APPLICATIONS");
  EXPECT_EQ(a.year.text, "2020");
  EXPECT_EQ(a.volume.text, "30");
  EXPECT_EQ(a.issue.text, "4");
  EXPECT_EQ(a.pages.text, "512-530");
  EXPECT_EQ(a.publisher.text, "WILEY");
  EXPECT_EQ(a.place.text, "HOBOKEN");
  EXPECT_EQ(a.isbnIssn.text, "1051-0761");
  EXPECT_EQ(a.doi.text, "10.1002/eap.2091");
  EXPECT_EQ(a.abstract.text,
            "Fire opens grassland to new seedlings. We counted seeds and bees for five years "
            "after three burns.");
  EXPECT_EQ(KeywordTexts(a), (Strings{"fire ecology", "seed bank", "pollinator networks",
                                      "restoration", "PLANT-COMMUNITIES", "DIVERSITY"}));
  EXPECT_EQ(a.language, "English");

  const Reference& b = r.references[1];
  EXPECT_EQ(b.origin.line, 33);
  EXPECT_EQ(b.type, ReferenceType::kConferencePaper);
  EXPECT_EQ(Texts(b.authors), (Strings{"Kowalski, Jan"}));
  EXPECT_EQ(Texts(b.editors), (Strings{"Reyes, Ana"}));
  EXPECT_EQ(b.pages.text, "42") << "the article number without BP";
  EXPECT_EQ(b.isbnIssn.text, "978-1-7281-0000-0");
  EXPECT_EQ(b.doi.text, "10.1109/ICR.2019.0042");
  EXPECT_EQ(b.place.text, "NEW YORK");
}

TEST(WosReading, TheOlderIsiExportHasNamesWithoutFullForms) {
  const TaggedRead r = ReadWos(FixtureText("older.isi"));
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_TRUE(r.report.warnings.Empty()) << r.Warnings();
  const Reference& a = r.references[0];
  EXPECT_EQ(a.title.text, "MEASUREMENT OF SOIL-WATER CONTENT BY TIME-DOMAIN REFLECTOMETRY");
  EXPECT_EQ(Texts(a.authors), (Strings{"SCHMIDT, HJ", "NAKAMURA, T"}));
  EXPECT_EQ(a.year.text, "1995");
  EXPECT_EQ(a.pages.text, "345-351");
  EXPECT_EQ(a.doi.text, "");
  EXPECT_TRUE(a.keywords.empty()) << "cited references are no keywords";
  const Reference& b = r.references[1];
  EXPECT_EQ(b.journal.text, "AGRICULTURAL WATER MANAGEMENT");
  EXPECT_EQ(b.pages.text, "1-14");
  EXPECT_EQ(KeywordTexts(b), (Strings{"NITROGEN", "MAIZE"}));
  EXPECT_EQ(b.type, ReferenceType::kJournalArticle);
}

TEST(WosReading, MissingEndsBrokenRecordsAndRecordsWithoutTitle) {
  const std::string text =
      "FN Clarivate Analytics Web of Science\n"  // 1
      "VR 1.0\n"
      "PT J\n"  // 3
      "TI Without its ER\n"
      "PT J\n"  // 5
      "TI Broken\n"
      "AB An abstract\n"
      "that lost its indentation\n"  // 8
      "ER\n"
      "PT J\n"  // 10
      "AU Nobody, N\n"
      "ER\n"
      "PT B\n"  // 13
      "TI Read\n"
      "ER\n"
      "PT J\n"  // 16
      "TI Ended by EF\n"
      "EF\n"
      "whatever follows\n";
  const TaggedRead r = ReadWos(text);
  ASSERT_TRUE(r.status.ok) << r.status.message;
  Strings titles;
  for (const Reference& ref : r.references) titles.push_back(ref.title.text);
  EXPECT_EQ(titles, (Strings{"Without its ER", "Read", "Ended by EF"}));
  EXPECT_EQ(r.references[1].type, ReferenceType::kBook);
  EXPECT_EQ(r.report.skipped, 2u);
  EXPECT_EQ(
      r.Warnings(),
      "qxdb: warning: x.ciw:5: PT inside a record: the record of line 3 ends here\n"
      "qxdb: warning: x.ciw:18: EF inside a record: the record of line 16 ends here\n"
      "qxdb: warning: x.ciw:5: record skipped: line 8 is neither a field (\"TAG value\") "
      "nor a continuation indented by blanks\n"
      "qxdb: warning: x.ciw:10: record skipped: without title and nothing to stand in for it (no "
      "abstract, note, keywords, source, DOI or URL)\n");
  // EF counts as a header line even where it also ends an open record, so FN, VR and EF make
  // three.
  EXPECT_EQ(r.report.files.at(0).outside.header, 3u);
  EXPECT_EQ(r.report.files.at(0).outside.other, 1u) << "the line behind EF";

  const TaggedRead strict = ReadWos(text, true);
  EXPECT_EQ(strict.status.message, "x.ciw:5: PT inside a record; ER missing");
  const TaggedRead strictBroken = ReadWos(text.substr(text.find("PT J\nTI Broken")), true);
  EXPECT_EQ(strictBroken.status.message,
            "x.ciw:4: neither a field (\"TAG value\") nor a continuation indented by blanks");
}

TEST(WosReading, FilesWithoutRecordsAndTextOutsideThem) {
  // A file without records is no error when read leniently and gives no warning either. The
  // finding goes into the shape of the file's report, together with a guess drawn from the first
  // line.
  const TaggedRead empty = ReadWos("FN Clarivate Analytics Web of Science\nVR 1.0\nEF\n");
  EXPECT_TRUE(empty.status.ok);
  EXPECT_EQ(empty.Warnings(), "");
  EXPECT_EQ(empty.report.files.at(0).shape,
            "no record (no PT line); is it Web of Science? it looks like Web of Science's tagged "
            "export (\"FN Clarivate Analytics Web of Science\")");
  EXPECT_EQ(ReadWos("FN x\nVR 1.0\nEF\n", true).status.message,
            "x.ciw:1: no record (no PT line); is it Web of Science?");

  // Behind the first ER no record is open, so both the indented text and the second ER count as
  // other lines. The indentation does not attach the text to the record that has ended.
  const TaggedRead outside = ReadWos("PT J\nTI T\nER\n   stray\nER\n");
  ASSERT_EQ(outside.references.size(), 1u);
  EXPECT_EQ(outside.report.files.at(0).outside.other, 2u);
  EXPECT_EQ(ReadWos("PT J\nTI T\nER\n   stray\n", true).status.message,
            "x.ciw:4: text outside a record (PT ... ER)");
}

// A tag is a capital letter followed by a capital or a digit: "C1" is one, "1A" and "pt" are not.
// It may stand alone, as ER does, with an empty value. "Thomson" fails because its tag would have
// to end after two characters. A continuation has no tag and loses its indentation.
TEST(WosReading, LinesAreFieldsContinuationsOrNeither) {
  const struct {
    const char* line;
    TaggedLineKind kind;
    const char* tag;
    const char* value;
  } cases[] = {
      {"PT J", TaggedLineKind::kField, "PT", "J"},
      {"ER", TaggedLineKind::kField, "ER", ""},
      {"C1 [A] Univ X", TaggedLineKind::kField, "C1", "[A] Univ X"},
      {"   Ibrahim, Yusuf", TaggedLineKind::kContinuation, "", "Ibrahim, Yusuf"},
      {"", TaggedLineKind::kBlank, "", ""},
      {"1A x", TaggedLineKind::kOther, "", ""},
      {"Thomson", TaggedLineKind::kOther, "", ""},
      {"pt J", TaggedLineKind::kOther, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const TaggedLine t = WosLine(c.line);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.tag, c.tag);
    EXPECT_EQ(t.value, c.value);
  }
  EXPECT_TRUE(IsWosMarkLine("FN Thomson Reuters Web of Science"));
  EXPECT_TRUE(IsWosMarkLine("VR 1.0"));
  EXPECT_TRUE(IsWosMarkLine("PT J"));
  // A mark line has to be narrower than a field line, as it is used to recognise the format: text
  // behind PT does not suffice, and a tag followed by two blanks and a hyphen is the RIS form.
  EXPECT_FALSE(IsWosMarkLine("PT Journal Article"));
  EXPECT_FALSE(IsWosMarkLine("VR  - a RIS line"));
  EXPECT_FALSE(IsWosMarkLine("PT  - Journal Article"));
}

}  // namespace
}  // namespace qxdb
