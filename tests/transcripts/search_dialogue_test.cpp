// FINDEN, UND, NICHT and ODER in whole runs: which keys a value takes, the hit
// list's layout, the merges with the current selection and the closing line.
#include "transcripts/search_dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "search/index_block.h"

namespace qxtest {
namespace {

// Twenty keys over documents 5 to 34 (TEXT on all of them, so its list goes
// on in continuation blocks), in leaves of 50 bytes under a tree of two
// entries per index block with inner blocks between the leaves.
const std::vector<std::vector<std::string>> kKeys = [] {
  std::vector<std::vector<std::string>> keys = {
      {"BACH", "BIBLIO", "HAUS", "LOGIE"},          {"BUCH", "BIBLIOGRAPHIE", "GEOLOGIE"},
      {"BCH", "BIBLIOTHEK", "BIOLOGIE", "Haus"},    {"BUCHT", "BIBLIOTHEK", "ZOOLOGIE", "ÄRA"},
      {"BUCH", "LOGIEREN", "ZEBRA", "apfel", "ÖL"}, {"HAUS", "ÜBER", "BIOLOGIE"},
  };
  keys.resize(30);
  for (auto& k : keys) k.push_back("TEXT");
  return keys;
}();
const qxdb::IndexShape kSmallLeaves{50, 2, true};

const Files& SearchDatabase() {
  static const Files files = BuiltSearchDatabase(kKeys, kSmallLeaves);
  return files;
}

// The first key of every leaf block but the first: each is the key of an
// index entry other than the first of its block, so the descent enters the
// child before it.
std::set<std::string> LaterLeavesFirstKeys(const std::string& inv) {
  std::set<std::string> keys;
  bool first = true;
  for (size_t at = 512; at + 512 <= inv.size(); at += 512) {
    const auto* block = reinterpret_cast<const uint8_t*>(inv.data() + at);
    if (qx::BlockKind(block) != 2) continue;
    std::vector<qx::KeywordEntryView> entries;
    qx::IndexFault fault;
    EXPECT_TRUE(qx::DecodeKeywordBlock(block, entries, fault));
    if (!first) keys.insert(std::string(qx::KeyOf(block, entries.front())));
    first = false;
  }
  return keys;
}

// The kinds of the blocks from block 1 up to the end block.
std::vector<int> KindsUpToTheEnd(const std::string& inv) {
  std::vector<int> kinds;
  for (size_t at = 512; at + 512 <= inv.size(); at += 512) {
    kinds.push_back(static_cast<uint8_t>(inv[at + 4]));
    if (kinds.back() == 0) break;
  }
  return kinds;
}

TEST(SearchDialogue, EveryKeyFindsItsDocumentsThroughADeepTree) {
  const std::vector<int> kinds = KindsUpToTheEnd(SearchDatabase().at("B/INV.QX0"));
  EXPECT_GE(std::count(kinds.begin(), kinds.end(), 1), 2) << "inner blocks between the leaves";
  EXPECT_GE(std::count(kinds.begin(), kinds.end(), 3), 1) << "continuation blocks";

  struct Key {
    std::string key;
    int count;
  };
  const Key keys[] = {{"BACH", 1},       {"BCH", 1},      {"BIBLIO", 1}, {"BIBLIOGRAPHIE", 1},
                      {"BIBLIOTHEK", 2}, {"BIOLOGIE", 2}, {"BUCH", 2},   {"BUCHT", 1},
                      {"GEOLOGIE", 1},   {"HAUS", 2},     {"Haus", 1},   {"LOGIE", 1},
                      {"LOGIEREN", 1},   {"TEXT", 30},    {"ZEBRA", 1},  {"ZOOLOGIE", 1},
                      {"apfel", 1},      {"ÄRA", 1},      {"ÖL", 1},     {"ÜBER", 1}};
  const std::set<std::string> crossing = LaterLeavesFirstKeys(SearchDatabase().at("B/INV.QX0"));
  ASSERT_GE(crossing.size(), 5u);
  std::vector<std::string> lines;
  for (const Key& k : keys) lines.push_back("FINDEN " + k.key);
  const SearchDialogue d = RunSearchDialogue(SearchDatabase(), lines);
  ASSERT_EQ(d.replies.size(), std::size(keys) + 1);
  size_t crossed = 0;
  for (size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(keys[i].key);
    EXPECT_EQ(d.replies[i], "   " + keys[i].key + " (" + std::to_string(keys[i].count) + ")\n" +
                                Found(keys[i].count));
    crossed += crossing.count(Cp437(keys[i].key));
  }
  EXPECT_EQ(crossed, crossing.size()) << "every later leaf's first key was searched";
  EXPECT_EQ(d.run.exitStatus, 0);
}

TEST(SearchDialogue, ValuesTakeTheKeysTheyMatch) {
  struct Case {
    std::string value;
    std::string reply;
  };
  const Case cases[] = {
      {"BIBLIO*", "   BIBLIO (1), BIBLIOGRAPHIE (1), BIBLIOTHEK (2)\n" + Found(4)},
      {"B?CH", "   BACH (1), BUCH (2)\n" + Found(3)},
      {"*LOGIE", "   BIOLOGIE (2), GEOLOGIE (1), LOGIE (1), ZOOLOGIE (1)\n" + Found(5)},
      {"LOGIE*", "   LOGIE (1), LOGIEREN (1)\n" + Found(2)},
      {"Z*", "   ZEBRA (1), ZOOLOGIE (1)\n" + Found(2)},
      {"?", kNothingFound},
      {"haus", kNothingFound},     // case counts: after apfel, before the umlauts
      {"AAL", kNothingFound},      // below every key
      {"ÜBERALL", kNothingFound},  // above every key
      {"ß*", kNothingFound},
      {"BIBLIOS", kNothingFound},
      {"BIBLI", kNothingFound},
      // All keys in code page order; the line breaks before an item that
      // would pass column 79, counting k + w + 6 for every item.
      {"*",
       "   BACH (1), BCH (1), BIBLIO (1), BIBLIOGRAPHIE (1), BIBLIOTHEK (2)\n"
       "   BIOLOGIE (2), BUCH (2), BUCHT (1), GEOLOGIE (1), HAUS (2), Haus (1)\n"
       "   LOGIE (1), LOGIEREN (1), TEXT (30), ZEBRA (1), ZOOLOGIE (1), apfel (1)\n"
       "   ÄRA (1), ÖL (1), ÜBER (1)\n" +
           Found(30)},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back("FINDEN " + c.value);
  lines.push_back("FINDEN");  // an empty value matches no key
  const SearchDialogue d = RunSearchDialogue(SearchDatabase(), lines);
  ASSERT_EQ(d.replies.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(d.replies[i], cases[i].reply) << cases[i].value;
  }
  EXPECT_EQ(d.replies[std::size(cases)], kNothingFound);
}

// Items of k + w + 6 columns: four bring the counter to 70; then 5 + 2 + 6
// passes 79 and starts a new line, as does 3 + 1 + 6, while 2 + 1 + 6
// reaches exactly 79 and stays.
TEST(SearchDialogue, TheHitListBreaksBeforeColumn79) {
  const std::vector<uint16_t> twelve = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const Files files = CraftedDatabase(std::vector<KeywordEntry>{
      {"WAAAAAAAAA", 0, {5}},
      {"WBBBBBBBBB", 0, {5}},
      {"WCCCCCCCCC", 0, {5}},
      {"WDDDDDDDDDDD", 0, {5}},
      {"WEEEE", 0, twelve},
      {"XAAAAAAAAA", 0, {5}},
      {"XBBBBBBBBB", 0, {5}},
      {"XCCCCCCCCC", 0, {5}},
      {"XDDDDDDDDDDD", 0, {5}},
      {"XF", 0, {6}},
      {"XG", 0, {7}},
      {"YAAAAAAAAA", 0, {5}},
      {"YBBBBBBBBB", 0, {5}},
      {"YCCCCCCCCC", 0, {5}},
      {"YDDDDDDDDDDD", 0, {5}},
      {"YFF", 0, {6}},
  });
  const SearchDialogue d = RunSearchDialogue(files, {"FINDEN W*", "FINDEN X*", "FINDEN Y*"});
  ASSERT_EQ(d.replies.size(), 4u);
  EXPECT_EQ(d.replies[0],
            "   WAAAAAAAAA (1), WBBBBBBBBB (1), WCCCCCCCCC (1), WDDDDDDDDDDD (1)\n"
            "   WEEEE (12)\n" +
                Found(12));
  EXPECT_EQ(d.replies[1],
            "   XAAAAAAAAA (1), XBBBBBBBBB (1), XCCCCCCCCC (1), XDDDDDDDDDDD (1), XF (1)\n"
            "   XG (1)\n" +
                Found(3));
  EXPECT_EQ(d.replies[2],  // 70 + 3 + 1 + 6 is 80
            "   YAAAAAAAAA (1), YBBBBBBBBB (1), YCCCCCCCCC (1), YDDDDDDDDDDD (1)\n"
            "   YFF (1)\n" +
                Found(2));
}

TEST(SearchDialogue, IndexesOfOtherBlockKindsAreSearchedAlike) {
  const SearchDialogue d = RunSearchDialogue(CraftedDatabase(OtherKindsIndex()),
                                             {"FINDEN *", "FINDEN B", "FINDEN C", "FINDEN D",
                                              "FINDEN E", "FINDEN Z", "FINDEN ?", "INDEX"});
  ASSERT_EQ(d.replies.size(), 9u);
  // D's entry is of a kind that takes part in no search: passed over silently.
  EXPECT_EQ(d.replies[0], "   A (2), B (3), C (1), M (1), Z (1)\n" + Found(8));
  EXPECT_EQ(d.replies[1], "   B (3)\n" + Found(3));
  EXPECT_EQ(d.replies[2], "   C (1)\n" + Found(1));
  EXPECT_EQ(d.replies[3], kNothingFound);
  EXPECT_EQ(d.replies[4], kNothingFound);
  EXPECT_EQ(d.replies[5], "   Z (1)\n" + Found(1));
  EXPECT_EQ(d.replies[6], "   A (2), B (3), C (1), M (1), Z (1)\n" + Found(8));
  EXPECT_EQ(d.replies[7], "\nA (2)\nB (3)\nC (1)\nD (4)\nM (1)\nZ (1)\nEnde. Keine Worte mehr\n");
  EXPECT_EQ(d.run.exitStatus, 0);
}

// Keys whose documents lie in chosen groups of 256.
const Files& StepDatabase() {
  static const Files files = CraftedDatabase(std::vector<KeywordEntry>{
      {"AUSSEN", 0, {300, 900}},
      {"FUENF", 0, {5}},
      {"HOCH", 0, {20000, 30000}},
      {"NIEDRIG", 0, {6}},
      {"SEL", 0, {5, 700}},
      {"VIELE", 0, {6, 20000, 30000, 31000}},
      {"WORT", 0, {5, 300, 900}},
  });
  return files;
}

TEST(SearchDialogue, StepsMergeTheWordWithTheCurrentSelection) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      // The gaps 1-4 and 6-699 go, then 701-1023: 5 alone stays; NICHT of
      // 5 then leaves nothing and the selection {5} stays.
      {"UND keeps the common documents",
       {"FINDEN SEL", "UND WORT", "NICHT FUENF", "UND FUENF"},
       {"   SEL (2)\n" + Found(2), "   WORT (3)\n" + Found(1), "   FUENF (1)\n" + kNothingFound,
        "   FUENF (1)\n" + Found(1)}},
      {"UND with a word only outside the selection",
       {"FINDEN SEL", "UND AUSSEN", "UND SEL"},
       {"   SEL (2)\n" + Found(2), "   AUSSEN (2)\n" + kNothingFound, "   SEL (2)\n" + Found(2)}},
      {"NICHT removes the word's documents",
       {"FINDEN SEL", "NICHT FUENF", "UND SEL"},
       {"   SEL (2)\n" + Found(2), "   FUENF (1)\n" + Found(1), "   SEL (2)\n" + Found(1)}},
      {"NICHT with a word not in the index records nothing",
       {"FINDEN SEL", "NICHT NIX", "UND SEL"},
       {"   SEL (2)\n" + Found(2), kNothingFound, "   SEL (2)\n" + Found(2)}},
      {"NICHT removing every document",
       {"FINDEN SEL", "NICHT SEL", "UND SEL"},
       {"   SEL (2)\n" + Found(2), "   SEL (2)\n" + kNothingFound, "   SEL (2)\n" + Found(2)}},
      // The selection's numbers in groups 78 and 117 stay behind the word's
      // group 0; UND VIELE then finds all three.
      {"ODER with a selection in higher groups than the word",
       {"FINDEN HOCH", "ODER NIEDRIG", "UND VIELE", "NICHT HOCH"},
       {"   HOCH (2)\n" + Found(2), "   NIEDRIG (1)\n" + Found(3), "   VIELE (4)\n" + Found(3),
        "   HOCH (2)\n" + Found(1)}},
      {"ODER with a word not in the index",
       {"FINDEN SEL", "ODER NIX", "UND SEL"},
       {"   SEL (2)\n" + Found(2), kNothingFound, "   SEL (2)\n" + Found(2)}},
      {"a FINDEN that finds nothing keeps the selection",
       {"FINDEN SEL", "FINDEN NIX", "UND WORT"},
       {"   SEL (2)\n" + Found(2), kNothingFound, "   WORT (3)\n" + Found(1)}},
      {"a new FINDEN replaces the selection",
       {"FINDEN SEL", "FINDEN WORT", "UND AUSSEN"},
       {"   SEL (2)\n" + Found(2), "   WORT (3)\n" + Found(3), "   AUSSEN (2)\n" + Found(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchDialogue d = RunSearchDialogue(StepDatabase(), c.lines);
    ASSERT_EQ(d.replies.size(), c.replies.size() + 1);
    for (size_t i = 0; i < c.replies.size(); ++i) EXPECT_EQ(d.replies[i], c.replies[i]) << i;
    EXPECT_EQ(d.replies.back(), "");
    EXPECT_EQ(d.run.exitStatus, 0);
  }
}

TEST(SearchDialogue, RefiningStepsNeedASelection) {
  const SearchDialogue d = RunSearchDialogue(StepDatabase(), {"UND SEL", "NICHT SEL", "ODER SEL"});
  ASSERT_EQ(d.replies.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(d.replies[i], "Der Befehl FINDEN muss zuerst ausgeführt werden\n");
  }
}

}  // namespace
}  // namespace qxtest
