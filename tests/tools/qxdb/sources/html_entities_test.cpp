/*
 * Checks how HTML character references in source fields are handled: decoding a text, splitting a
 * list without cutting a reference at its semicolon, and decoding a whole record. Lists are split
 * while their references are still encoded, since a decoded text no longer shows which semicolon
 * ended a reference.
 */
#include "qxdb/sources/html_entities.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// Decoding is a single pass: "&amp;lt;" gives "&lt;" and stops there. References to carriage
// return, line feed and tab become one blank each, so a field stays on one line and "&#xD;&#xA;"
// leaves two blanks. Zero, surrogates and numbers above 0x10FFFF are no characters and stay as
// written.
TEST(HtmlEntities, ReferencesAreDecodedAndTheRestStaysAsItStands) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&lt;i&gt;mask&lt;/i&gt; &amp; more", "<i>mask</i> & more"},
      {"8&#8211;10 and 8&#x2013;10, &#X2014;", "8\u201310 and 8\u201310, \u2014"},
      {"&eacute;tudes, M&uuml;ller, Stra&szlig;e, &Auml;",
       "\u00E9tudes, M\u00FCller, Stra\u00DFe, \u00C4"},
      {"&alpha;-&Omega; &sigmaf; &hellip; &euro; &le; &nbsp;",
       "\u03B1-\u03A9 \u03C2 \u2026 \u20AC \u2264 \u00A0"},
      {"&quot;x&quot; &apos;y&apos; &yuml; &nbsp", "\"x\" 'y' \u00FF &nbsp"},
      {"line&#xD;&#xA;end&#9;tab", "line  end tab"},
      // Not references: left as they stand.
      {"AT&T; R&D & Co", "AT&T; R&D & Co"},
      {"&#0; &#xD800; &#x110000; &#99999999999; &#; &#x; &#12a;",
       "&#0; &#xD800; &#x110000; &#99999999999; &#; &#x; &#12a;"},
      {"&unknownname; &verylongnamethatisnone;", "&unknownname; &verylongnamethatisnone;"},
      {"&amp;lt; once", "&lt; once"},
      {"ends with &", "ends with &"},
      {"&#x1F600;", "\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHtmlEntities(c.text), c.decoded) << c.text;
}

TEST(HtmlEntities, ListsAreNotSplitAtTheEndOfAReference) {
  // In "&#8211;;x" the first semicolon closes the reference and the second one splits. The items
  // come back still encoded.
  EXPECT_EQ(SplitItemsKeepingReferences("Erschlie&szlig;ung; R&amp;D;&#8211;;x &; y", ";"),
            (std::vector<std::string>{"Erschlie&szlig;ung", "R&amp;D", "&#8211;", "x &", "y"}));
  // An unknown name is no reference, so its semicolon splits like any other.
  EXPECT_EQ(SplitItemsKeepingReferences("a&nosuch;b, c", ";,"),
            (std::vector<std::string>{"a&nosuch", "b", "c"}));
  EXPECT_FALSE(HoldsOutsideReferences("Erschlie&szlig;ung, Katalog &amp; Regel", ';'));
  EXPECT_TRUE(HoldsOutsideReferences("&amp;; x", ';'));
}

TEST(HtmlEntities, EveryFieldOfARecordButItsOwnTextLines) {
  Reference r;
  r.title = {"Costs &amp; benefits", 2};
  r.abstract = {"&lt;p&gt;Text&lt;/p&gt;", 3};
  r.journal = {"Info &#8211; Praxis", 4};
  r.publisher = {"Gruyter &amp; Co", 5};
  r.url = {"https://x.org/?a=1&amp;b=2", 6};
  r.authors = {{"M&uuml;ller, A.", 7}, {"&#32;", 7}};
  // "&#10;" turns into a plain blank and the keyword is dropped, but "&nbsp;" becomes U+00A0,
  // which doesn't count as blank here and is kept.
  r.keywords = {{"R&amp;D", {"x", 8}}, {"&nbsp;", {"x", 8}}, {"&#10;", {"x", 8}}};
  r.language = "fran&ccedil;ais";
  r.textLines = {{"a &amp; b", 9}};
  DecodeReferenceEntities(r);
  EXPECT_EQ(r.title.text, "Costs & benefits");
  // Decoding replaces the text and leaves the line number, which still points into the source
  // file.
  EXPECT_EQ(r.title.line, 2);
  EXPECT_EQ(r.abstract.text, "<p>Text</p>");
  EXPECT_EQ(r.journal.text, "Info \u2013 Praxis");
  EXPECT_EQ(r.publisher.text, "Gruyter & Co");
  EXPECT_EQ(r.url.text, "https://x.org/?a=1&b=2");
  // A name or keyword that was nothing but a blank goes.
  ASSERT_EQ(r.authors.size(), 1u);
  EXPECT_EQ(r.authors[0].text, "M\u00FCller, A.");
  ASSERT_EQ(r.keywords.size(), 2u);
  EXPECT_EQ(r.keywords[0].text, "R&D");
  EXPECT_EQ(r.keywords[1].text, "\u00A0");
  EXPECT_EQ(r.language, "fran\u00E7ais");
  EXPECT_EQ(r.textLines[0].text, "a &amp; b");

  Reference whole;
  // This flag exempts the whole record, even the title, which is decoded in the record above.
  whole.wholeText = true;
  whole.title = {"Tom &amp; Jerry", 1};
  DecodeReferenceEntities(whole);
  EXPECT_EQ(whole.title.text, "Tom &amp; Jerry") << "a document's own text stays as it was";
}

}  // namespace
}  // namespace qxdb
