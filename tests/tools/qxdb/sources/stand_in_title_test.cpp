/*
 * Checks GiveStandInTitle, which gives an untitled record a title from the first usable field:
 * abstract, note, keywords, source, DOI, then URL. The title gets the prefix "[ohne Titel] " and
 * the line of the field it came from. If no field is usable the call returns false.
 */
#include "qxdb/sources/stand_in_title.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// A record of the fields named, each on a line of its own.
Reference Record(const std::string& abstract, const std::vector<std::string>& keywords,
                 const std::string& journal, const std::string& doi, const std::string& url) {
  Reference r;
  // Every field has its own fixed line, with 6 left for the note, so the line of the title proves
  // which field was taken.
  r.abstract = {abstract, 3};
  for (const std::string& k : keywords) r.keywords.push_back({k, {"x.ris", 4}});
  r.journal = {journal, 5};
  r.doi = {doi, 7};
  r.url = {url, 8};
  return r;
}

TEST(StandInTitle, TheFirstFieldOfTheOrderStandsInWithItsLine) {
  const ReferenceField note{"Vortrag auf dem Bibliothekartag", 6};
  // Each step down the order empties the field before it and leaves the later ones filled. Runs of
  // blanks and tabs shrink to one blank. Of four keywords three are used and an ellipsis follows,
  // while two are given in full without one.
  const struct {
    Reference record;
    ReferenceField note;
    const char* title;
    int line;
  } cases[] = {
      {Record("Ein Beitrag  über\tKataloge.", {"K"}, "J", "10.1/x", "u"), note,
       "[ohne Titel] Ein Beitrag über Kataloge.", 3},
      {Record("", {"K"}, "J", "10.1/x", "u"), note, "[ohne Titel] Vortrag auf dem Bibliothekartag",
       6},
      {Record("", {"Katalog", "Regel", "Norm", "Praxis"}, "J", "10.1/x", "u"),
       {},
       "[ohne Titel] Katalog; Regel; Norm; \u2026",
       4},
      {Record("", {"Katalog", "Regel"}, "J", "10.1/x", "u"), {}, "[ohne Titel] Katalog; Regel", 4},
      {Record("", {}, "Bibliotheksdienst", "10.1/x", "u"), {}, "[ohne Titel] Bibliotheksdienst", 5},
      {Record("", {}, "", "10.1/x", "https://x.org"), {}, "[ohne Titel] doi:10.1/x", 7},
      {Record("", {}, "", "", "https://x.org"), {}, "[ohne Titel] https://x.org", 8},
  };
  for (const auto& c : cases) {
    // The call writes into the record, so it works on a copy of the constant case.
    Reference r = c.record;
    ASSERT_TRUE(GiveStandInTitle(r, c.note)) << c.title;
    EXPECT_EQ(r.title.text, c.title);
    EXPECT_EQ(r.title.line, c.line) << c.title;
  }
}

TEST(StandInTitle, TheSourceJoinsVolumeIssueAndPages) {
  Reference r;
  r.journal = {"Bibliotheksdienst", 4};
  r.volume = {"21", 5};
  r.issue = {"4", 6};
  r.pages = {"3-9", 7};
  ASSERT_TRUE(GiveStandInTitle(r));
  EXPECT_EQ(r.title.text, "[ohne Titel] Bibliotheksdienst 21 (4), 3-9");
  EXPECT_EQ(r.title.line, 4);
  Reference pagesOnly;
  pagesOnly.pages = {"3-9", 9};
  ASSERT_TRUE(GiveStandInTitle(pagesOnly));
  EXPECT_EQ(pagesOnly.title.text, "[ohne Titel] 3-9");
  EXPECT_EQ(pagesOnly.title.line, 9);
}

TEST(StandInTitle, FirstWordsEndAtAWordOrACharacterWithinTheirBound) {
  const std::string words =
      "Dieser Beitrag untersucht die Erschließung von Zeitschriftenaufsätzen in Bibliotheken.";
  Reference r;
  r.abstract = {words, 2};
  ASSERT_TRUE(GiveStandInTitle(r));
  // The bound is 60 bytes, not characters. Up to "von" the text takes 47, and the next word would
  // bring it to 71.
  EXPECT_EQ(r.title.text, "[ohne Titel] Dieser Beitrag untersucht die Erschließung von \u2026");

  // One word longer than the bound is cut at a whole character: "ä" is two
  // bytes and does not fit into the last one.
  Reference longWord;
  longWord.abstract = {std::string(59, 'a') + "\u00E4bc", 2};
  ASSERT_TRUE(GiveStandInTitle(longWord));
  // The 59 letters and the two bytes of "ä" would make 61, so the cut falls before it.
  EXPECT_EQ(longWord.title.text, "[ohne Titel] " + std::string(59, 'a') + " \u2026");

  Reference blanks;
  blanks.abstract = {"   ", 2};
  blanks.url = {"https://x.org", 3};
  ASSERT_TRUE(GiveStandInTitle(blanks));
  EXPECT_EQ(blanks.title.text, "[ohne Titel] https://x.org") << "a blank abstract is none";
}

TEST(StandInTitle, AuthorsYearAndTypeAloneAreNothingUsable) {
  Reference r;
  r.authors = {{"Niemand, N.", 2}};
  r.year = {"2001", 3};
  r.type = ReferenceType::kBook;
  r.publisher = {"Saur", 4};
  // A note of blanks counts as empty, just as a blank abstract does.
  EXPECT_FALSE(GiveStandInTitle(r, {"  ", 5}));
  EXPECT_TRUE(r.title.text.empty());
}

}  // namespace
}  // namespace qxdb
