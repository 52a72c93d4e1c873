// Texts in the labelled layout, written by hand as the layout says, read back
// into the record they show; texts in any other layout are refused.
#include "qxdb/sources/labelled_reading.h"

#include <gtest/gtest.h>

#include "qxdb/sources/labelled_layout.h"
#include "qxdb/sources/labelled_text.h"

namespace qxdb {
namespace {

// Drops the line numbers, so that fields can be compared by their text alone.
std::vector<std::string> Texts(const std::vector<ReferenceField>& fields) {
  std::vector<std::string> out;
  for (const ReferenceField& f : fields) out.push_back(f.text);
  return out;
}

std::vector<std::string> Keywords(const Reference& r) {
  std::vector<std::string> out;
  for (const SourceKeyword& k : r.keywords) out.push_back(k.text);
  return out;
}

TEST(LabelledReading, EveryFieldComesBack) {
  const std::vector<std::string> lines = {
      "Die Stadtbibliothek im Wandel",
      "Verfasser: Neubauer, Karin; Hofmann, Clemens",
      "Herausgeber: Berg, Uta",
      "Jahr: 1998",
      "Quelle: Ärztliche Praxisblätter, Neue Folge, Jg. 12, H. 3, S. 45-67",
      "Verlag: Hanser",
      "Ort: München",
      "ISBN/ISSN: 0012-3456",
      "DOI: 10.1000/xyz",
      "URL: https://example.org/a?b=c",
      "Sprache: German",
      "Typ: Zeitschriftenartikel",
      "Schlagwörter: Bibliothek; Stadtgeschichte, Köln; C++",
      "",
      "Die Verfasser beschreiben.",
  };
  Reference r;
  // Asserted, not just expected: a refused text leaves the record as it was, and the checks behind
  // would all fail for that one reason.
  ASSERT_TRUE(ReadLabelledLayout(lines, r));
  EXPECT_EQ(r.title.text, "Die Stadtbibliothek im Wandel");
  EXPECT_EQ(Texts(r.authors), (std::vector<std::string>{"Neubauer, Karin", "Hofmann, Clemens"}));
  EXPECT_EQ(Texts(r.editors), (std::vector<std::string>{"Berg, Uta"}));
  EXPECT_EQ(r.year.text, "1998");
  // A comma inside the journal's name stays with it: the parts split from the end.
  EXPECT_EQ(r.journal.text, "Ärztliche Praxisblätter, Neue Folge");
  // The source line is taken apart from its end: "S. 45-67" gives the pages, "H. 3" the issue,
  // "Jg. 12" the volume. What is left in front is the journal, and the short labels are not part
  // of the values.
  EXPECT_EQ(r.volume.text, "12");
  EXPECT_EQ(r.issue.text, "3");
  EXPECT_EQ(r.pages.text, "45-67");
  EXPECT_EQ(r.publisher.text, "Hanser");
  EXPECT_EQ(r.place.text, "München");
  EXPECT_EQ(r.isbnIssn.text, "0012-3456");
  EXPECT_EQ(r.doi.text, "10.1000/xyz");
  EXPECT_EQ(r.url.text, "https://example.org/a?b=c");
  EXPECT_EQ(r.language, "German");
  // The German word behind "Typ:" is mapped back to its type.
  EXPECT_EQ(r.type, ReferenceType::kJournalArticle);
  // Keywords split at semicolons and not at commas, so "Stadtgeschichte, Köln" remains one
  // keyword.
  EXPECT_EQ(Keywords(r), (std::vector<std::string>{"Bibliothek", "Stadtgeschichte, Köln", "C++"}));
  EXPECT_EQ(r.abstract.text, "Die Verfasser beschreiben.");
  // No text lines left over means that each line of the input found its place in a field.
  EXPECT_TRUE(r.textLines.empty());
  EXPECT_FALSE(EndsCutShort(r.authors));
}

// Each part may be missing, and the first one present has no comma before it. A part needs its
// short label and a number behind it: "S. 45-67" is read as pages, while "S. Afr. Med. J." stays a
// journal.
TEST(LabelledReading, SourcePartsWithoutJournal) {
  struct Case {
    const char* source;
    const char* journal;
    const char* volume;
    const char* issue;
    const char* pages;
  };
  const Case cases[] = {
      {"Bauwelt", "Bauwelt", "", "", ""},
      {"Bauwelt, S. 7", "Bauwelt", "", "", "7"},
      {"Jg. 12, H. 3", "", "12", "3", ""},
      {"H. 3, S. 45-67", "", "", "3", "45-67"},
      {"S. 45-67", "", "", "", "45-67"},
      // A journal whose name begins like a part, but holds no number.
      {"S. Afr. Med. J.", "S. Afr. Med. J.", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Reference r;
    // The first line is taken as the title whatever it says, so a "T" has to stand before the
    // source line.
    ASSERT_TRUE(ReadLabelledLayout({"T", std::string("Quelle: ") + c.source}, r));
    EXPECT_EQ(r.journal.text, c.journal);
    EXPECT_EQ(r.volume.text, c.volume);
    EXPECT_EQ(r.issue.text, c.issue);
    EXPECT_EQ(r.pages.text, c.pages);
  }
}

TEST(LabelledReading, WrappedLinesJoinBackAndListsCutShortKeepTheirMark) {
  // A wrapped author line and abstract, the way a wrap at 78 leaves them.
  const std::vector<std::string> lines = {
      "Titel",
      "Verfasser: Aaaaaaaaaa, Bbbbbbbbb; Cccccccccc, Ddddddddd; Eeeeeeeeee, Fffffffff;",
      "  Gggggggggg, Hhhhhhhhh; u. a.",
      "Jahr: 2001",
      "",
      "Erstes Wort und noch viele weitere Woerter, die eine Zeile von achtundsiebzig",
      "Zeichen fuellen.",
  };
  Reference r;
  ASSERT_TRUE(ReadLabelledLayout(lines, r));
  // The indented line is joined to the author line before the list is split, so the name behind
  // the break is an entry like the others. "u. a." stays in the list as its last entry; it is the
  // mark EndsCutShort looks for, and dropping it would make the list look complete.
  EXPECT_EQ(Texts(r.authors),
            (std::vector<std::string>{"Aaaaaaaaaa, Bbbbbbbbb", "Cccccccccc, Ddddddddd",
                                      "Eeeeeeeeee, Fffffffff", "Gggggggggg, Hhhhhhhhh", "u. a."}));
  EXPECT_TRUE(EndsCutShort(r.authors));
  EXPECT_EQ(r.year.text, "2001");
  EXPECT_EQ(r.abstract.text,
            "Erstes Wort und noch viele weitere Woerter, die eine Zeile von achtundsiebzig "
            "Zeichen fuellen.");
  EXPECT_TRUE(r.textLines.empty());
}

// A line counts as part of the abstract if wrapping the joined paragraph would have put the break
// in the same place. "Kurz. Zweite Zeile" has 18 characters and would fit on one line of 78, so
// the break must come from the source, and the second line is kept as a text line.
TEST(LabelledReading, LinesAWrapWouldNotGiveAreTextLines) {
  struct Case {
    const char* name;
    std::vector<std::string> behind;  // the lines behind "Jahr: 2001"
    const char* abstract;
    std::vector<std::string> textLines;
  };
  const Case cases[] = {
      // "Kurz." and "Zweite Zeile" would share one line of a wrap.
      {"a short line before another", {"", "Kurz.", "Zweite Zeile"}, "Kurz.", {"Zweite Zeile"}},
      {"an indented line", {"", "Kurz.", "  eingerueckt"}, "Kurz.", {"  eingerueckt"}},
      {"an empty line behind", {"", "Kurz.", ""}, "Kurz.", {""}},
      {"two blanks inside", {"", "zwei  Blanks"}, "", {"", "zwei  Blanks"}},
      {"no empty line", {"Zeile"}, "", {"Zeile"}},
      {"a label out of order", {"Verfasser: X"}, "", {"Verfasser: X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The label line is needed in each case, since it makes the text a labelled one before the
    // lines under test follow.
    std::vector<std::string> lines = {"Titel", "Jahr: 2001"};
    lines.insert(lines.end(), c.behind.begin(), c.behind.end());
    Reference r;
    ASSERT_TRUE(ReadLabelledLayout(lines, r));
    EXPECT_EQ(r.abstract.text, c.abstract);
    // What isn't taken for a field or the abstract has to come back unchanged, blanks and empty
    // lines included. In the case with two blanks inside, no abstract is read, so the empty line
    // before it is kept as a text line too.
    EXPECT_EQ(Texts(r.textLines), c.textLines);
  }
}

// A title alone is accepted, but once more lines follow, the next one has to be a label line:
// neither a bare name nor an empty line will do.
TEST(LabelledReading, TextsOfAnotherLayoutAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"Titel", "Neubauer, Karin", "1998, Ärztliche Praxisblätter"},
      {"Titel", "", "Verfasser: X"},
      {"Titel", "Verfasser:X"},  // the label's blank is part of it
      {"Titel", "Typ: Roman"},   // a type the layout does not name
  };
  for (const std::vector<std::string>& lines : refused) {
    Reference r;
    // A marker for the rule that refusal changes nothing. "Typ: Roman" tests it best, as it fails
    // after a title and a valid label have been seen.
    r.title.text = "unchanged";
    EXPECT_FALSE(ReadLabelledLayout(lines, r)) << (lines.size() > 1 ? lines[1] : "");
    EXPECT_EQ(r.title.text, "unchanged");
  }
  Reference alone;
  ASSERT_TRUE(ReadLabelledLayout({"Nur ein Titel"}, alone));
  EXPECT_EQ(alone.title.text, "Nur ein Titel");
}

// The record as the comparison sees it: every field the layout shows.
std::vector<std::string> Fields(const Reference& r) {
  // Line numbers are left out, since a record read back has lines of the text and not of its
  // source. The type is compared as its number.
  std::vector<std::string> out = {std::to_string(static_cast<int>(r.type)),
                                  r.title.text,
                                  r.year.text,
                                  r.journal.text,
                                  r.volume.text,
                                  r.issue.text,
                                  r.pages.text,
                                  r.publisher.text,
                                  r.place.text,
                                  r.isbnIssn.text,
                                  r.doi.text,
                                  r.url.text,
                                  r.language,
                                  r.abstract.text};
  for (const auto* names : {&r.authors, &r.editors, &r.textLines}) {
    // The bar keeps neighbouring lists apart; without it a name that slipped from the authors to
    // the editors could give the same sequence.
    out.push_back("|");
    for (const ReferenceField& f : *names) out.push_back(f.text);
  }
  out.push_back("|");
  for (const std::string& k : Keywords(r)) out.push_back(k);
  return out;
}

// What the build writes reads back into the record it was written from.
TEST(LabelledReading, TheWritersLinesReadBackIntoTheirRecord) {
  Reference full;
  full.type = ReferenceType::kConferencePaper;
  full.title = {
      "Ein Titel, der als erste Zeile stehen bleibt, so lang er auch sein mag, "
      "und nicht umbrochen wird",
      0};
  for (int i = 0; i < 6; ++i) {
    full.authors.push_back({"Langername" + std::to_string(i) + ", Vorname Zweitname", 0});
  }
  full.editors = {{"Berg, Uta", 0}};
  full.year.text = "2004";
  // The comma and number in the name must not be mistaken for a part of the source when the line
  // is split again.
  full.journal.text = "Tagungsband der Konferenz über Dinge, Teil 2";
  full.volume.text = "7";
  full.issue.text = "1";
  full.pages.text = "101-119";
  full.publisher.text = "Verlag";
  full.place.text = "Köln";
  full.isbnIssn.text = "978-3-16-148410-0";
  full.doi.text = "10.1000/abc";
  // 110 characters without a blank, so there is no place to break it and it has to stand whole on
  // an overlong line.
  full.url.text = "https://example.org/" + std::string(90, 'x');
  full.language = "German";
  full.keywords = {{"Eins", {}}, {"Zwei Worte", {}}, {"Drei, mit Komma", {}}};
  full.abstract.text =
      "Ein Abstract, das lang genug ist, um auf mehrere Zeilen umbrochen zu werden, "
      "damit das Lesen die Zeilen wieder zu einem Absatz zusammenfügt, wie er war.";
  // Lines behind the abstract that a wrap could not have made stay text
  // lines; one that a wrap could have made joins the abstract, and the text
  // comes out the same (below).
  full.textLines = {{"  eingerückt", 0}, {"eine Zeile", 0}, {"", 0}};

  Reference few;
  few.type = ReferenceType::kBook;
  few.title.text = "Kurz";
  few.year.text = "1999";
  // Pages without journal, volume or issue give "Quelle: S. 12", where the part comes first and
  // has no comma before it.
  few.pages.text = "12";
  // There is no abstract, so this line follows the labels with no empty line between, and is read
  // back as a text line for that reason.
  few.textLines = {{"eine Zeile", 0}};

  Reference cut = few;
  cut.textLines.clear();
  for (int i = 0; i < 12; ++i) cut.authors.push_back({"N" + std::to_string(i) + ", V", 0});

  // Tested in both directions: the record comes back from its text, and the record read back
  // writes the same text again. The second check would also catch a difference that Fields()
  // doesn't list.
  for (const Reference* r : {&full, &few}) {
    SCOPED_TRACE(r->title.text);
    const std::vector<std::string> lines = LabelledLines(*r, TextFields{});
    Reference back;
    ASSERT_TRUE(ReadLabelledLayout(lines, back));
    EXPECT_EQ(Fields(back), Fields(*r));
    EXPECT_EQ(LabelledLines(back, TextFields{}), lines);
  }
  // A list longer than the text shows keeps its first names and the mark,
  // and writes the same text again.
  const std::vector<std::string> lines = LabelledLines(cut, TextFields{});
  Reference back;
  ASSERT_TRUE(ReadLabelledLayout(lines, back));
  // Twelve authors were given, N0 to N11. The text shows ten of them, up to N9, and the mark takes
  // one more entry. The last two names are lost, so the text is compared here and not the record.
  ASSERT_EQ(back.authors.size(), kMaxShownNames + 1);
  EXPECT_TRUE(EndsCutShort(back.authors));
  EXPECT_EQ(back.authors[9].text, "N9, V");
  EXPECT_EQ(LabelledLines(back, TextFields{}), lines);

  Reference joins = full;
  joins.textLines = {{"eine Zeile", 0}};
  const std::vector<std::string> joined = LabelledLines(joins, TextFields{});
  // The record still holds the result of the read before, with its eleven author entries. Reading
  // into it has to replace everything, or the lines written from it below would differ.
  ASSERT_TRUE(ReadLabelledLayout(joined, back));
  // Without the indented line in between, nothing tells this line from the abstract's next wrapped
  // words, so it joins with one blank.
  EXPECT_EQ(back.abstract.text, joins.abstract.text + " eine Zeile");
  EXPECT_EQ(LabelledLines(back, TextFields{}), joined);
}

}  // namespace
}  // namespace qxdb
