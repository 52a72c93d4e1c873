// Reading CSL-JSON as reference managers and DOI registries write it: every
// field of the catalogue record, names and dates in their several shapes,
// and what a broken file keeps.
#include <gtest/gtest.h>

#include "qxdb/sources/csl_json_source.h"
#include "structured_fixtures.h"

namespace qxdb {
namespace {

// For JSON written in the test itself. The tests on fixture files call ReadWith directly, as their
// messages carry a file name of their own.
Read ReadCsl(const std::string& text, bool strict = false) {
  return ReadWith(ReadCslJsonSource, text, "x.json", strict);
}

TEST(CslJsonReading, ReferenceManagerArrayFillsEveryField) {
  const Read r = ReadWith(ReadCslJsonSource, StructuredFixture("zotero.json"), "zotero.json");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 3u);
  const Reference& a = r.references[0];
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
  EXPECT_EQ(a.origin.line, 2);
  EXPECT_EQ(a.title.text, "Gärten & Häuser: eine Übersicht");
  EXPECT_EQ(a.title.line, 5);
  // Personal names are put as family, given, with the particle "van" kept in front; the name of a
  // group stands whole, without a comma.
  EXPECT_EQ(Texts(a.authors), (std::vector<std::string>{"Kern, Anna", "van Gogh, Vincent",
                                                        "Arbeitsgruppe Stadtgrün"}));
  EXPECT_EQ(a.year.text, "2019");
  EXPECT_EQ(a.journal.text, "Zeitschrift für Gartenbau");
  EXPECT_EQ(a.volume.text, "12");
  EXPECT_EQ(a.issue.text, "3");
  EXPECT_EQ(a.pages.text, "45-67");
  EXPECT_EQ(a.doi.text, "10.1000/garten.12");
  EXPECT_EQ(a.url.text, "https://example.org/garten");
  EXPECT_EQ(a.isbnIssn.text, "0123-4567");
  EXPECT_EQ(a.abstract.text, "Beete, Wege und Mauern.");
  EXPECT_EQ(a.language, "de");
  EXPECT_EQ(KeywordTexts(a), (std::vector<std::string>{"Garten", "Haus", "Mauer"}));
  EXPECT_EQ(a.keywords[0].origin.line, 15);

  const Reference& book = r.references[1];
  EXPECT_EQ(book.type, ReferenceType::kBook);
  EXPECT_EQ(book.year.text, "2003");  // "raw" beside a season and circa
  EXPECT_EQ(Texts(book.editors), std::vector<std::string>{"Lutz, Bernd"});
  EXPECT_TRUE(book.authors.empty());
  EXPECT_EQ(book.publisher.text, "Verlag am Ort");
  EXPECT_EQ(book.place.text, "Basel");
  EXPECT_EQ(book.isbnIssn.text, "978-3-16-148410-0");
  // A ";" separates where the keyword string holds one; the "," then stays.
  EXPECT_EQ(KeywordTexts(book), (std::vector<std::string>{"Bahn", "Stadt, Verkehr"}));

  const Reference& report = r.references[2];
  EXPECT_EQ(report.type, ReferenceType::kReport);
  EXPECT_EQ(report.year.text, "1900");  // "literal": "ca. 1900"
  EXPECT_EQ(report.volume.text, "7");   // a number stands for its digits

  // The record count covers only what was kept: the item without a title is not among the three
  // but is counted as skipped.
  EXPECT_EQ(r.report.files.at(0).records, 3u);
  EXPECT_EQ(r.report.skipped, 1u);
  EXPECT_NE(r.Warnings().find("zotero.json:34: record skipped: without title and nothing to "
                              "stand in for it"),
            std::string::npos)
      << r.Warnings();
}

TEST(CslJsonReading, RegistryAnswerWithArrayTitlesAndMarkup) {
  const Read r = ReadWith(ReadCslJsonSource, StructuredFixture("crossref.json"), "c.json");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 1u);
  const Reference& a = r.references[0];
  // Title and journal have to come out as plain text, whether the registry sends them as arrays or
  // with markup in them.
  EXPECT_EQ(a.title.text, "Sediment in Rivers");
  EXPECT_EQ(a.journal.text, "Journal of River Studies");
  EXPECT_EQ(Texts(a.authors), (std::vector<std::string>{"Flores, Maria", "Wang, Li"}));
  EXPECT_EQ(a.year.text, "2020");
  // Several numbers share the one field, joined by "; " in a fixed order.
  EXPECT_EQ(a.isbnIssn.text, "1234-5678; 8765-4321");
  EXPECT_EQ(a.doi.text, "10.5555/river.2020.4");
  EXPECT_EQ(a.abstract.text, "Rivers carry sediment\u2013and more.");
  EXPECT_EQ(a.publisher.text, "Example Press");
  EXPECT_EQ(a.type, ReferenceType::kJournalArticle);
}

TEST(CslJsonReading, WrappersAndSingleItemsAreRead) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> titles;
  } cases[] = {
      {"one item alone", R"({"title": "Alone", "type": "book"})", {"Alone"}},
      {"items of a list answer",
       R"({"status": "ok", "message": {"total-results": 2, "items": [{"title": ["A"]},
          {"title": "B"}], "query": {"start-index": 0}}})",
       {"A", "B"}},
      {"items at the top", R"({"items": [{"title": "C"}], "next": null})", {"C"}},
      {"an item's own items stay in it", R"([{"title": "D", "items": [{"title": "E"}]}])", {"D"}},
      {"an empty array", "[]", {}},
  };
  // An object with a title is itself the item, while a wrapper is opened to reach its items, at
  // the top or under message. Inside an array nothing is unwrapped, so D comes out and the E
  // nested in it does not.
  for (const auto& c : cases) {
    const Read r = ReadCsl(c.text);
    ASSERT_TRUE(r.status.ok) << c.name << ": " << r.status.message;
    std::vector<std::string> titles;
    for (const Reference& ref : r.references) titles.push_back(ref.title.text);
    EXPECT_EQ(titles, c.titles) << c.name;
    // Members of a wrapper such as query or total-results must not be taken for failed items, and
    // an empty array is no fault.
    EXPECT_EQ(r.report.skipped, 0u) << c.name;
  }
}

TEST(CslJsonReading, BrokenItemsAreSkippedWithTheirLines) {
  // The brackets are balanced, so the text is valid JSON and only its depth of 100, above the
  // limit of 64, is at fault. The reader can therefore find the end of the item and go on.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const Read r =
      ReadCsl("[\n{\"title\": \"Eins\"},\n\"a string\",\n{\"title\": \"Zwei\", \"x\": " + deep +
              "},\n[1, 2],\n{\"title\": \"Drei\"}\n]\n");
  ASSERT_TRUE(r.status.ok) << r.status.message;
  ASSERT_EQ(r.references.size(), 2u);
  EXPECT_EQ(r.references[0].title.text, "Eins");
  EXPECT_EQ(r.references[1].title.text, "Drei");
  EXPECT_EQ(r.references[1].origin.line, 6);
  EXPECT_EQ(r.report.skipped, 3u);
  const std::string w = r.Warnings();
  EXPECT_NE(w.find("x.json:3: record skipped: not an object: \"a string\""), std::string::npos)
      << w;
  EXPECT_NE(w.find("x.json:4: record skipped: nested deeper than 64 levels"), std::string::npos)
      << w;
  EXPECT_NE(w.find("x.json:5: record skipped: not an object"), std::string::npos) << w;
}

TEST(CslJsonReading, SyntaxErrorKeepsWhatCameBefore) {
  const std::string text = "[\n{\"title\": \"Eins\"},\n{\"title\": \"Zwei\",\n\"page\": 1-2}\n]\n";
  const Read lenient = ReadCsl(text);
  ASSERT_TRUE(lenient.status.ok) << lenient.status.message;
  ASSERT_EQ(lenient.references.size(), 1u);
  EXPECT_EQ(lenient.report.skipped, 1u);
  EXPECT_NE(lenient.Warnings().find("x.json:3: record skipped: broken at line 4: syntax error"),
            std::string::npos)
      << lenient.Warnings();

  const Read strict = ReadCsl(text, true);
  EXPECT_FALSE(strict.status.ok);
  // rfind with position 0 matches only at the start, so this checks a prefix and leaves open how
  // the parser words the rest.
  EXPECT_EQ(strict.status.message.rfind("x.json:3: record broken at line 4: syntax error", 0), 0u)
      << strict.status.message;
}

TEST(CslJsonReading, FilesThatAreNoCslJsonAreRefusedWithTheirLine) {
  // Each row fails in its own way: no text at all, another format after two empty lines, valid
  // JSON that is neither array nor object, and the byte FF, which cannot occur in UTF-8.
  const std::pair<std::string, std::string> cases[] = {
      {"", "x.json:1: not JSON: syntax error"},
      {"\n\nTY  - JOUR\n", "x.json:3: not JSON: syntax error"},
      {"\"just a string\"", "x.json:1: the file is a single value"},
      {"[{\"title\": \"\xFF\"}]", "x.json:1: record broken at line 1: "},
  };
  for (const auto& [text, message] : cases) {
    // Read strictly, because a lenient reading skips a broken record and still reports ok, as the
    // test above shows.
    const Read r = ReadCsl(text, true);
    EXPECT_FALSE(r.status.ok) << text;
    EXPECT_EQ(r.status.message.rfind(message, 0), 0u) << r.status.message;
  }
}

// A "[" counts when it ends the line or an object follows it; blanks and a byte order mark before
// it do no harm. A numbered list such as "[1] Smith" also begins with a bracket and must be
// refused. A lone "{" is not claimed here, although the reader accepts a single object.
TEST(CslJsonReading, StartLineTellsTheFormat) {
  EXPECT_TRUE(IsCslJsonStartLine("["));
  EXPECT_TRUE(IsCslJsonStartLine("  [ {\"id\": 1"));
  EXPECT_TRUE(IsCslJsonStartLine("\xEF\xBB\xBF[{"));
  EXPECT_FALSE(IsCslJsonStartLine("[1] Smith, J."));
  EXPECT_FALSE(IsCslJsonStartLine("{\"title\": \"x\"}"));
}

}  // namespace
}  // namespace qxdb
