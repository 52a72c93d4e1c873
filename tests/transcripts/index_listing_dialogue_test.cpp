// INDEX in whole runs: where the listing starts, its pages of 23 keywords
// with the question between them, counts and synonym marks.
#include <gtest/gtest.h>

#include "support/dialogue_texts.h"
#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

// The zero in front of one-digit numbers keeps the byte order of the words the same as their
// numeric order: WORT09 sorts before WORT10, where WORT9 would sort behind it.
std::string Word(int n) { return std::string("WORT") + (n < 10 ? "0" : "") + std::to_string(n); }

// ALLE on 30 documents (its list goes on in continuation blocks), HAUS and
// HEIM with documents and in one group, WORT01 to WORT40 one each.
const Files& ListingDatabase() {
  // Built on the first call and kept, so that all cases of the paging test start from the same
  // files without building them again.
  static const Files files = [] {
    std::vector<std::vector<std::string>> keys(40);
    for (int i = 0; i < 40; ++i) keys[i].push_back(Word(i + 1));
    for (int i = 0; i < 30; ++i) keys[i].push_back("ALLE");
    // One list holds HAUS and two hold HEIM, which gives the counts 1 and 2 in kHead; the (S)
    // lines come from the group passed below.
    keys[0].push_back("HAUS");
    keys[1].push_back("HEIM");
    keys[2].push_back("HEIM");
    return BuiltSearchDatabase(keys, {50, 0, false}, {{"HAUS", "HEIM"}});
  }();
  return files;
}

const std::string kHead = "ALLE (30)\nHAUS (1)\nHAUS (S)\nHEIM (2)\nHEIM (S)\n";
const std::string& kQuestion = kPagingQuestion;
const std::string kEnd = "Ende. Keine Worte mehr\n";

// The lines of WORTfrom to WORTto.
std::string Words(int from, int to) {
  std::string lines;
  // The count is fixed at 1 since each word stands in just one key list; with from greater than to
  // the text is empty.
  for (int n = from; n <= to; ++n) lines += Word(n) + " (1)\n";
  return lines;
}

TEST(IndexListingDialogue, PagesFromTheStartWord) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // INDEX and the answers to its questions
    // The whole first reply: the pages, the questions between them and the closing line.
    std::string reply;
  };
  // A page is counted in lines, so a keyword with a count and a synonym mark takes two of the 23.
  // From the start, the 5 lines of kHead leave room for WORT01 to WORT18; the other 22 words fit
  // on the second page, which therefore ends without a question. From HAU* it is 4 + 19, from HE?M
  // 2 + 21.
  const Case cases[] = {
      {"bare: from the first keyword; J ends it",
       {"INDEX", "J"},
       "\n" + kHead + Words(1, 18) + kQuestion},
      {"another answer goes on",
       {"INDEX", "N", ""},
       "\n" + kHead + Words(1, 18) + kQuestion + "\n" + Words(19, 40) + kEnd},
      {"a lower-case j is no yes",
       {"INDEX", "j", "JA"},
       "\n" + kHead + Words(1, 18) + kQuestion + "\n" + Words(19, 40) + kEnd},
      {"a key: from it", {"INDEX WORT30"}, "\n" + Words(30, 40) + kEnd},
      {"between keys: from the next greater",
       {"INDEX WORT05A", "J"},
       "\n" + Words(6, 28) + kQuestion},
      {"HAU*: from the first key not smaller than HAU",
       {"INDEX HAU*", "J"},
       "\nHAUS (1)\nHAUS (S)\nHEIM (2)\nHEIM (S)\n" + Words(1, 19) + kQuestion},
      {"HE?M: the prefix HE decides",
       {"INDEX HE?M", "JA"},
       "\nHEIM (2)\nHEIM (S)\n" + Words(1, 21) + kQuestion},
      {"exactly 23 left: one page, no question", {"INDEX WORT18"}, "\n" + Words(18, 40) + kEnd},
      {"24 left: a page, the question, a page of one",
       {"INDEX WORT17", "NEIN"},
       "\n" + Words(17, 39) + kQuestion + "\n" + Words(40, 40) + kEnd},
      {"behind every key: an empty page", {"INDEX ZZZ"}, "\n" + kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchDialogue d = RunSearchDialogue(ListingDatabase(), c.lines);
    // Input lines behind the end of a listing may bring further replies, so the number is only a
    // lower bound; the assertion protects the access to the first.
    ASSERT_GE(d.replies.size(), 1u);
    EXPECT_EQ(d.replies[0], c.reply);
    EXPECT_EQ(d.run.exitStatus, 0);
  }
}

// The entries are set directly to reach kinds 2, 3 and 7: the first two show (S), while 7 shows
// its last field, 12, and not the length of its three-byte text. "\x03" is a literal of its own
// because the A of ALT would otherwise be read as another hex digit.
TEST(IndexListingDialogue, EntriesOfOtherKindsShowTheirCount) {
  const SearchDialogue d =
      RunSearchDialogue(CraftedDatabase(std::vector<KeywordEntry>{{"ALT", 3, {}, "\x04HAUS", 1},
                                                                  {"HAUS", 0, {5, 6}},
                                                                  {"HAUS",
                                                                   2,
                                                                   {},
                                                                   "\x03"
                                                                   "ALT",
                                                                   1},
                                                                  {"NEU", 7, {}, "xyz", 12}}),
                        {"INDEX"});
  ASSERT_EQ(d.replies.size(), 2u);
  EXPECT_EQ(d.replies[0], "\nALT (S)\nHAUS (2)\nHAUS (S)\nNEU (12)\n" + kEnd);
}

}  // namespace
}  // namespace qxtest
