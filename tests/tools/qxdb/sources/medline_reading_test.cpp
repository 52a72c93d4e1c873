// Reading MEDLINE as PubMed and ERIC export it: continuation lines, the
// fields of the catalogue record, records without PMID, broken records
// skipped with their lines, and each reference handed on as its record ends.
#include <gtest/gtest.h>

#include "qxdb/sources/medline_source.h"
#include "qxdb/sources/tagged_lines.h"
#include "tools/qxdb/sources/tagged_fixture.h"

namespace qxdb {
namespace {

using Strings = std::vector<std::string>;

// Runs the MEDLINE reader over a text in memory through ReadTagged and returns its status,
// references and report together, so that a test can check all three from one call. The text is
// always read under the name "x.nbib", which is why the expected messages below begin with it.
// Lenient reading is the default; with strict set, the tests expect a problem to come back as the
// status message instead of as a warning or a count.
TaggedRead ReadMedline(const std::string& text, bool strict = false) {
  return ReadTagged(ReadMedlineSource, text, "x.nbib", strict);
}

TEST(MedlineReading, PubmedRecordsFillTheCatalogueRecord) {
  const TaggedRead r = ReadMedline(FixtureText("pubmed.nbib"));
  ASSERT_TRUE(r.status.ok) << r.status.message;
  // The size is asserted, not merely expected, because the checks below index both references and
  // would read past the vector if one were missing.
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_TRUE(r.report.warnings.Empty()) << r.Warnings();
  EXPECT_EQ(r.report.files.at(0).records, 2u);
  EXPECT_EQ(r.report.files.at(0).outside.blank, 0u) << "the blank line ends a record";

  const Reference& a = r.references[0];
  EXPECT_EQ(a.origin.line, 1);
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.title.text,
            "Sleep deprivation and hippocampal memory consolidation in adult zebrafish.");
  EXPECT_EQ(a.title.line, 10);
  EXPECT_EQ(Texts(a.authors), (Strings{"Okonkwo, Adaeze", "Lindqvist, Per-Erik"}));
  EXPECT_EQ(a.authors[1].line, 19);
  EXPECT_EQ(a.year.text, "2021");
  EXPECT_EQ(a.year.line, 9);
  EXPECT_EQ(a.journal.text, "Nature neuroscience");
  EXPECT_EQ(a.volume.text, "24");
  EXPECT_EQ(a.issue.text, "3");
  EXPECT_EQ(a.pages.text, "1123-1145");
  EXPECT_EQ(a.isbnIssn.text, "1097-6256");
  EXPECT_EQ(a.place.text, "") << "a journal's country is no place of publication";
  EXPECT_EQ(a.doi.text, "10.1038/s41593-021-00001-x");
  EXPECT_EQ(a.doi.line, 13);
  EXPECT_EQ(a.abstract.text,
            "Sleep loss impairs memory. We tested consolidation in adult zebrafish after six "
            "hours of deprivation and found a loss of place memory.");
  EXPECT_EQ(KeywordTexts(a), (Strings{"Animals", "*Memory Consolidation/physiology",
                                      "Sleep Deprivation/*physiopathology/psychology", "Zebrafish",
                                      "hippocampus", "place memory"}));
  EXPECT_EQ(a.keywords[1].origin.line, 28);
  EXPECT_EQ(a.language, "eng");

  // The second: a group author after the person, the DOI from AID when LID
  // holds none, the journal by its abbreviation, and MH split at ";".
  const Reference& b = r.references[1];
  // Origin lines count through the whole file, so the second record starts at 39 and not again at
  // 1.
  EXPECT_EQ(b.origin.line, 39);
  EXPECT_EQ(Texts(b.authors), (Strings{"Haddad S", "Nutrition Study Group"}));
  EXPECT_EQ(b.journal.text, "Am J Clin Nutr");
  EXPECT_EQ(b.pages.text, "e0215");
  EXPECT_EQ(b.doi.text, "10.3945/ajcn.119.0215");
  EXPECT_EQ(KeywordTexts(b), (Strings{"*Dietary Fiber", "Gastrointestinal Microbiome", "Humans"}));
  EXPECT_EQ(b.language, "fre");
  EXPECT_EQ(b.type, ReferenceType::kJournalArticle);
}

TEST(MedlineReading, RecordsWithoutPmidAreRecords) {
  const TaggedRead r = ReadMedline(FixtureText("eric.medline"));
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 1u);
  const Reference& e = r.references[0];
  EXPECT_EQ(e.origin.line, 1);
  EXPECT_EQ(e.title.text, "Reading aloud in primary classrooms: a field study");
  EXPECT_EQ(Texts(e.authors), (Strings{"Brennan, Maeve", "Toth, Gabor"}));
  EXPECT_EQ(e.journal.text, "Journal of Literacy Research");
  EXPECT_EQ(e.pages.text, "133-160");
  EXPECT_EQ(e.isbnIssn.text, "1086-296X");
  EXPECT_EQ(KeywordTexts(e), (Strings{"Reading Aloud to Others", "Vocabulary Development"}));
  EXPECT_EQ(e.type, ReferenceType::kJournalArticle) << "Journal Articles before Reports";
}

TEST(MedlineReading, BrokenRecordsAreSkippedWithTheirLinesAndReadingGoesOn) {
  const TaggedRead r = ReadMedline(FixtureText("broken.nbib"));
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  EXPECT_EQ(r.references[0].title.text, "A record that is read");
  // Without a title, its abstract stands in.
  EXPECT_EQ(r.references[1].title.text, "[ohne Titel] An abstract without a title.");
  EXPECT_EQ(r.references[1].title.line, 17);
  EXPECT_EQ(r.references[2].title.text, "The last record, read again");
  EXPECT_EQ(KeywordTexts(r.references[2]), (Strings{"resumption"}));
  EXPECT_EQ(r.report.skipped, 1u);
  // Two lines are named: 7 is where the lost record starts and 10 is the line that broke it. The
  // whole record is given up, not just the bad line, and reading resumes with the next record, so
  // three references and one skip come from the four records.
  EXPECT_EQ(r.Warnings(),
            "qxdb: warning: x.nbib:7: record skipped: line 10 is neither a field (\"TAG - "
            "value\") nor a continuation indented by blanks\n");

  const TaggedRead strict = ReadMedline(FixtureText("broken.nbib"), true);
  EXPECT_EQ(strict.status.message,
            "x.nbib:10: neither a field (\"TAG - value\") nor a continuation indented by blanks");
  EXPECT_EQ(strict.references.size(), 1u) << "the record before was handed on as it ended";
}

TEST(MedlineReading, RecordBoundariesTypesAndWhatStandsOutside) {
  // Each case gives the titles of all its references, the type of the last one and the number of
  // lines counted as outside.other. The types show an order of choice: "Congress" wins over
  // "Journal Article" in the same record, and "Case Reports" beside a JT field still gives a
  // journal article. In the last case "Search results" and the indented "lost" make the count 2;
  // the blank line between the records' parts has closed the record, so "lost" has no field left
  // to continue.
  const struct {
    const char* name;
    std::string text;
    Strings titles;
    ReferenceType type;
    size_t otherLines;
  } cases[] = {
      {"a PMID line starts a record without a blank line before it",
       "PMID- 1\nTI  - Eins\nPMID- 2\nTI  - Zwei\n",
       {"Eins", "Zwei"},
       ReferenceType::kGeneric,
       0},
      {"CR LF line ends, blank lines around the records",
       "\r\n\r\nPMID- 1\r\nTI  - Eins\r\n      weiter\r\n\r\n\r\n",
       {"Eins weiter"},
       ReferenceType::kGeneric,
       0},
      {"a book chapter: the book is the journal",
       "TI  - Kapitel\nBTI - Das Buch\nPT  - Book Chapter\n",
       {"Kapitel"},
       ReferenceType::kBookChapter,
       0},
      {"a book: its title is the title",
       "BTI - Das Buch\nPT  - Book\nPB  - Verlag\nPL  - Bethesda (MD)\n",
       {"Das Buch"},
       ReferenceType::kBook,
       0},
      {"Case Reports is no report",
       "TI  - Fall\nJT  - J\nPT  - Case Reports\n",
       {"Fall"},
       ReferenceType::kJournalArticle,
       0},
      {"a congress",
       "TI  - Talk\nPT  - Congress\nPT  - Journal Article\n",
       {"Talk"},
       ReferenceType::kConferencePaper,
       0},
      {"text before the first record and a continuation after a blank line",
       "Search results\n\nPMID- 1\nTI  - Eins\n\n      lost\n",
       {"Eins"},
       ReferenceType::kGeneric,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TaggedRead r = ReadMedline(c.text);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    Strings titles;
    for (const Reference& ref : r.references) titles.push_back(ref.title.text);
    EXPECT_EQ(titles, c.titles);
    // Here back() needs a reference to exist, so a new case has to expect at least one title. With
    // several records, the type of the earlier ones is not compared.
    EXPECT_EQ(r.references.back().type, c.type);
    EXPECT_EQ(r.report.files.at(0).outside.other, c.otherLines);
    // Stray text is counted in the report but raises no warning in lenient reading, even in the
    // case with two such lines.
    EXPECT_TRUE(r.report.warnings.Empty()) << r.Warnings();
  }
  // The cases are picked by position, 2 for the chapter and 3 for the book, so a case inserted
  // before them would shift these checks to other texts. Both records carry BTI: beside a TI it
  // names the containing book and goes to the journal field, while without a TI it becomes the
  // title itself.
  const TaggedRead chapter = ReadMedline(cases[2].text);
  EXPECT_EQ(chapter.references.at(0).journal.text, "Das Buch");
  const TaggedRead book = ReadMedline(cases[3].text);
  EXPECT_EQ(book.references.at(0).journal.text, "");
  EXPECT_EQ(book.references.at(0).publisher.text, "Verlag");
  EXPECT_EQ(book.references.at(0).place.text, "Bethesda (MD)");
}

TEST(MedlineReading, StrictReadingRefusesWhatLenientReadingSkipsOrCounts) {
  const struct {
    std::string text;
    std::string lenientWarning;
    std::string strictError;
  } cases[] = {
      {"", "", "x.nbib:1: no record (no field line such as \"PMID- \"); is it MEDLINE?"},
      {"note\nPMID- 1\nTI  - T\n", "", "x.nbib:1: text outside a record"},
      {"PMID- 1\nAU  - X\n",
       "qxdb: warning: x.nbib:1: record skipped: without title and nothing to stand in for it (no "
       "abstract, note, keywords, source, DOI or URL)\n",
       "x.nbib:1: record without title and nothing to stand in for it (no abstract, note, "
       "keywords, source, DOI or URL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TaggedRead lenient = ReadMedline(c.text);
    EXPECT_TRUE(lenient.status.ok);
    EXPECT_EQ(lenient.Warnings(), c.lenientWarning);
    const TaggedRead strict = ReadMedline(c.text, true);
    EXPECT_EQ(strict.status.message, c.strictError);
  }
}

// The reader is called directly here because the test needs its own callback. The blank line after
// "Eins" ends the first record, which is handed over at once; the callback refuses it, and the
// second record is not delivered.
TEST(MedlineReading, AnErrorOfTheTakerStopsTheReading) {
  size_t taken = 0;
  SourceReport report;
  const Status st = ReadMedlineSource(
      "PMID- 1\nTI  - Eins\n\nPMID- 2\nTI  - Zwei\n", "x.nbib", false,
      [&](Reference&) {
        // Counting comes before the refusal, so the refused reference is included and a count of 1
        // means that exactly one call was made.
        ++taken;
        return Error("full");
      },
      report);
  // The callback's message comes back as it was given, without a file name or line put before it.
  EXPECT_EQ(st.message, "full");
  EXPECT_EQ(taken, 1u);
}

// The hyphen has to stand in the fifth column, so tags are padded to four: "TI  - " and "FAU - "
// are fields, while "TI - one blank" is not. After the hyphen comes a blank or the end of the
// line, which admits "AB  -" and rejects "TI  -x". A tag needs at least two letters, in capitals
// and without a gap. Indented text is a continuation, but blanks alone make a blank line.
TEST(MedlineReading, LinesAreFieldsContinuationsOrNeither) {
  const struct {
    const char* line;
    TaggedLineKind kind;
    const char* tag;
    const char* value;
  } cases[] = {
      {"PMID- 31000001", TaggedLineKind::kField, "PMID", "31000001"},
      {"TI  - A title ", TaggedLineKind::kField, "TI", "A title"},
      {"FAU - Name, A", TaggedLineKind::kField, "FAU", "Name, A"},
      {"AB  -", TaggedLineKind::kField, "AB", ""},
      {"      more text", TaggedLineKind::kContinuation, "", "more text"},
      {"\tmore", TaggedLineKind::kContinuation, "", "more"},
      {"   ", TaggedLineKind::kBlank, "", ""},
      {"TI - one blank", TaggedLineKind::kOther, "", ""},
      {"TI  -x", TaggedLineKind::kOther, "", ""},
      {"T   - one letter", TaggedLineKind::kOther, "", ""},
      {"T I - split tag", TaggedLineKind::kOther, "", ""},
      {"ti  - lower case", TaggedLineKind::kOther, "", ""},
      {"PMID", TaggedLineKind::kOther, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const TaggedLine t = MedlineLine(c.line);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.tag, c.tag);
    EXPECT_EQ(t.value, c.value);
  }
  // A mark line is stricter than a field line: "TI  - " is a valid field by the table above, yet
  // RIS writes the same form, so it cannot tell the two formats apart. OWN serves as a mark beside
  // PMID, which helps with records that have no PMID.
  EXPECT_TRUE(IsMedlineMarkLine("PMID- 1"));
  EXPECT_TRUE(IsMedlineMarkLine("OWN - ERIC"));
  EXPECT_FALSE(IsMedlineMarkLine("TI  - could be RIS"));
}

TEST(MedlineReading, DoisLoseWhatExportersPutAroundThem) {
  // The bracketed label decides as well as decorates: "[doi]" is cut off, but a value labelled
  // "[pii]" gives no DOI at all, which lets the reader look for one in another field. Parentheses
  // inside the identifier belong to it and stay, as in "10.1000/x(y)z".
  const std::pair<const char*, const char*> cases[] = {
      {"10.1000/xyz [doi]", "10.1000/xyz"},
      {"doi:10.1000/xyz", "10.1000/xyz"},
      {"https://doi.org/10.1000/x(y)z", "10.1000/x(y)z"},
      {"S0140-6736(20)30183-5 [pii]", ""},
      {"[doi]", ""},
  };
  for (const auto& [value, doi] : cases) EXPECT_EQ(BareDoi(value), doi) << value;
}

}  // namespace
}  // namespace qxdb
