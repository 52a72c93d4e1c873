// The web markup left in exported fields: HTML entities and inline tags.
#include "qxdb/text/markup_text.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

TEST(MarkupText, EntitiesThatNameACharacterAreDecoded) {
  // Whatever does not name a valid character stays as written: number 0, the surrogate D800,
  // 110000 just past the end of Unicode, and numbers too long to hold. The x of a hexadecimal
  // number may be a capital.
  const std::pair<const char*, const char*> cases[] = {
      {"p &lt; 0.05 &amp; q &gt; 1", "p < 0.05 & q > 1"},
      {"1990&#8211;1999", "1990\u20131999"},
      {"&#xE4;&#XC4;&auml;&szlig;&nbsp;", "äÄäß\u00A0"},
      {"&quot;x&quot; &apos;", "\"x\" '"},
      {"AT&T & Co", "AT&T & Co"},
      {"&unknown; &#; &#x; &#0; &#xD800; &#x110000; &#99999999999;",
       "&unknown; &#; &#x; &#0; &#xD800; &#x110000; &#99999999999;"},
      {"&amp;lt;", "&lt;"},  // decoded once
      {"&", "&"},
      {"&verylongentityname;", "&verylongentityname;"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeHtmlEntities(in), out) << in;
}

TEST(MarkupText, InlineTagsGoAndOtherBracketsStay) {
  // The end of a paragraph or a line break leaves one blank between texts, while sub leaves none,
  // so the formula reads H2O. Known tags go even when unbalanced; unknown or unclosed ones stay.
  const std::pair<const char*, const char*> cases[] = {
      {"<i>E. coli</i> in H<sub>2</sub>O", "E. coli in H2O"},
      {"<span style=\"font-variant:small-caps;\">Nom</span>", "Nom"},
      {"<jats:p>Eins.</jats:p><jats:p>Zwei.</jats:p>", "Eins. Zwei."},
      {"a<br/>b", "a b"},
      {"p < 0.05 and q > 2", "p < 0.05 and q > 2"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"<i", "<i"},
      {"<span never closed", "<span never closed"},
      {"<b>x<i>y", "xy"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DropInlineTags(in), out) << in;
}

TEST(MarkupText, BlanksCollapse) {
  // A run of mixed blanks and line ends becomes one blank, and those at either end go.
  EXPECT_EQ(CollapseBlanks("  a\r\n\tb  c \r"), "a b c");
  EXPECT_EQ(CollapseBlanks(" \n "), "");
}

}  // namespace
}  // namespace qxdb
