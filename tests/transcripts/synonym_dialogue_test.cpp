// SYN EIN and AUS, and searches that meet synonym entries: the group's
// names taken one by one into the hit list, the word itself passed over,
// a missing main synonym reported where the hit list stands.
#include <gtest/gtest.h>

#include "search/index_block.h"
#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

// HAUS's group: GEBÄUDE and HEIM carry documents, WOHNSTATT none (it has
// only its synonym entry). GRUPPE's five members do not fit the main synonym
// entry's leaf of 50 bytes: the list goes on in a continuation block.
const Files& SynonymDatabase() {
  // Built once on the first call and then shared by reference. Each session starts from the same
  // files, and a test that adds a file, as the hand-over test does with B/BOOL.QX0, must work on a
  // copy.
  static const Files files = BuiltSearchDatabase(
      {{"HAUS", "TEXT"},
       {"GEBÄUDE", "TEXT"},
       {"HEIM", "TEXT"},
       {"GRUPPE", "TEXT"},
       {"MITGLIEDAA"},
       {"MITGLIEDBB"},
       {"MITGLIEDCC"},
       {"MITGLIEDDD"},
       {"MITGLIEDEE", "TEXT"}},
      {50, 0, false},
      {{"HAUS", "GEBÄUDE", "HEIM", "WOHNSTATT"},
       {"GRUPPE", "MITGLIEDAA", "MITGLIEDBB", "MITGLIEDCC", "MITGLIEDDD", "MITGLIEDEE"}});
  return files;
}

// Whether a main synonym entry of the index goes on in a continuation block.
bool AGroupIsContinued(const std::string& inv) {
  // The scan goes in steps of 512 bytes and starts at the second block, so the first block is not
  // looked at. A partial block at the end is ignored.
  for (size_t at = 512; at + 512 <= inv.size(); at += 512) {
    const auto* block = reinterpret_cast<const uint8_t*>(inv.data() + at);
    std::vector<qx::KeywordEntryView> entries;
    qx::IndexFault fault;
    // The 2 here is the kind of the block, while the 2 tested below is the kind of the entry. A
    // block that does not decode is skipped rather than reported, so a damaged index simply yields
    // false.
    if (qx::BlockKind(block) != 2 || !qx::DecodeKeywordBlock(block, entries, fault)) continue;
    for (const auto& e : entries) {
      if (e.kind == 2 && e.continuation != 0) return true;
    }
  }
  return false;
}

const std::string kOn = "Synonym-Suche ist nun aktiv\n";
const std::string kOff = "Synonym-Suche ist ausgeschaltet\n";
const std::string kUnknownValue = "Unbekannter Wert\n";
// WOHNSTATT has no documents, so the hit list starts with its main synonym HAUS and goes on with
// the other names in the order of the group. Each brings one document, which makes three.
const std::string kWohnstattExpanded = "   HAUS (1), GEBÄUDE (1), HEIM (1)\n" + Found(3);

TEST(SynonymDialogue, SynSwitchesAndEverySearchReadsTheSetting) {
  struct Turn {
    std::string line;
    std::string reply;
  };
  // All turns run in one session, so their order matters: each search shows the setting that the
  // lines before it left. The searches after SYN X, SYN EINS and the bare SYN prove that none of
  // these changes it. E and EI are enough for EIN, but the longer EINS is refused.
  const Turn turns[] = {
      {"FINDEN WOHNSTATT", kNothingFound},  // off in a fresh run: the synonym entry is passed over
      {"SYN EIN", kOn},
      {"FINDEN WOHNSTATT", kWohnstattExpanded},
      {"SYN X", kUnknownValue},
      {"SYN EINS", kUnknownValue},
      {"SYN", "\n"},
      {"FINDEN WOHNSTATT", kWohnstattExpanded},
      {"SYN A", kOff},
      {"FINDEN WOHNSTATT", kNothingFound},
      {"SYN E", kOn},
      {"SYN EI", kOn},
      {"SYN AUS", kOff},
      {"S EIN", kOn},
      {"FINDEN WOHNSTATT", kWohnstattExpanded},
  };
  std::vector<std::string> lines;
  for (const Turn& t : turns) lines.push_back(t.line);
  const SearchDialogue d = RunSearchDialogue(SynonymDatabase(), lines);
  // A session whose lines do not finish with BEENDEN gives one reply more than it has lines. The
  // check must stop the test here, because the loop below indexes the replies.
  ASSERT_EQ(d.replies.size(), std::size(turns) + 1);
  for (size_t i = 0; i < std::size(turns); ++i) {
    EXPECT_EQ(d.replies[i], turns[i].reply) << i << " " << turns[i].line;
  }
}

TEST(SynonymDialogue, AGroupIsTakenNameByName) {
  // Guards the two GRUPPE cases below: if the group fitted its leaf, they would still pass but
  // would no longer read a continuation block.
  ASSERT_TRUE(AGroupIsContinued(SynonymDatabase().at("B/INV.QX0")));
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string reply;  // of the last line
  };
  // Hits and documents are counted apart. H* meets HAUS and then HEIM, and each expands to the
  // whole group, so six hits are listed, yet they hold only three different documents. With NICHT
  // HEIM, the five documents under TEXT lose the group's three, and two remain.
  const Case cases[] = {
      {"the main synonym: its own documents, then the members",
       {"SYN EIN", "FINDEN HAUS"},
       kWohnstattExpanded},
      {"a member: its own documents, the main synonym, the others",
       {"SYN EIN", "FINDEN GEBÄUDE"},
       "   GEBÄUDE (1), HAUS (1), HEIM (1)\n" + Found(3)},
      {"a group whose list goes on in a continuation block",
       {"SYN EIN", "FINDEN GRUPPE"},
       "   GRUPPE (1), MITGLIEDAA (1), MITGLIEDBB (1), MITGLIEDCC (1)\n"
       "   MITGLIEDDD (1), MITGLIEDEE (1)\n" +
           Found(6)},
      {"a member behind the continuation block",
       {"SYN EIN", "FINDEN MITGLIEDEE"},
       "   MITGLIEDEE (1), GRUPPE (1), MITGLIEDAA (1), MITGLIEDBB (1)\n"
       "   MITGLIEDCC (1), MITGLIEDDD (1)\n" +
           Found(6)},
      {"NICHT removes the documents of the whole group",
       {"FINDEN TEXT", "SYN EIN", "NICHT HEIM"},
       "   HEIM (1), HAUS (1), GEBÄUDE (1)\n" + Found(2)},
      {"with synonym search off each word stands for itself",
       {"SYN EIN", "SYN AUS", "FINDEN HAUS"},
       "   HAUS (1)\n" + Found(1)},
      {"a wildcard meets the main synonym and a member's entry",
       {"SYN EIN", "FINDEN H*"},
       "   HAUS (1), GEBÄUDE (1), HEIM (1), HEIM (1), HAUS (1), GEBÄUDE (1)\n" + Found(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh session, in which synonym search is off, hence the SYN EIN in the
    // lines of every case.
    const SearchDialogue d = RunSearchDialogue(SynonymDatabase(), c.lines);
    ASSERT_EQ(d.replies.size(), c.lines.size() + 1);
    EXPECT_EQ(d.replies[c.lines.size() - 1], c.reply);
    EXPECT_EQ(d.run.exitStatus, 0);
  }
}

// Each name is stored behind one byte that holds its length, so HEIM becomes the byte 4 and four
// letters. A name must therefore stay below 256 bytes.
std::string Names(const std::vector<std::string>& names) {
  std::string data;
  for (const std::string& n : names) data += static_cast<char>(n.size()) + n;
  return data;
}
// An entry of kind 2 holds the group's names under the main synonym and has no documents of its
// own. The last field is the number of names.
KeywordEntry Main(const std::string& key, const std::vector<std::string>& names) {
  return {key, 2, {}, Names(names), static_cast<int>(names.size())};
}
// Kind 3 is the way back: its single name is the main synonym, through which a search from a
// member reaches the rest of the group.
KeywordEntry Member(const std::string& key, const std::string& main) {
  return {key, 3, {}, Names({main}), 1};
}

TEST(SynonymDialogue, GroupsTheToolDoesNotWrite) {
  const std::string kNoMain = "Programmfehler. Kein Haupt-Synonym\n";
  struct Case {
    const char* name;
    std::vector<KeywordEntry> index;
    std::string value;
    std::string reply;
  };
  // In the first case HEIM gives document 6, then its main synonym HAUS gives 5. The group's list
  // names HAUS again, which is shown a second time but adds no document, while HEIM is passed over
  // as the word searched. With BASISB, ZETA's document 8 would be counted too if the key of the
  // group entry were not compared.
  const Case cases[] = {
      {"a group that lists its main synonym, reached from a member, shows it twice",
       {{"HAUS", 0, {5}}, Main("HAUS", {"HAUS", "HEIM"}), {"HEIM", 0, {6}}, Member("HEIM", "HAUS")},
       "HEIM",
       "   HEIM (1), HAUS (1), HAUS (1)\n" + Found(2)},
      {"the word itself in its main synonym's group is passed over",
       {{"HAUS", 0, {5}}, Main("HAUS", {"HAUS", "HEIM"}), {"HEIM", 0, {6}}, Member("HEIM", "HAUS")},
       "HAUS",
       "   HAUS (1), HEIM (1)\n" + Found(2)},
      {"a main synonym without documents: its group entry comes first",
       {Member("ALT", "BASIS"), Main("BASIS", {"ALT", "ZETA"}), {"ZETA", 0, {8}}},
       "ALT",
       "   ZETA (1)\n" + Found(1)},
      {"a main synonym that is no key: the message on the hit list's line, the next item on a "
       "new one",
       {{"ALT", 0, {5}}, Member("ALT", "NEU"), {"ANDERS", 0, {6}}},
       "A*",
       "   ALT (1)" + kNoMain + "\n   ANDERS (1)\n" + Found(2)},
      {"the message alone",
       {Member("ALT", "NEU"), {"ANDERS", 0, {6}}},
       "ALT",
       kNoMain + kNothingFound},
      {"a main synonym without a group entry keeps the documents taken",
       {Member("ALT", "BASIS"), {"BASIS", 0, {7}}, {"ZETA", 0, {8}}},
       "ALT",
       "   BASIS (1)" + kNoMain + "\n" + Found(1)},
      {"the group entry behind the main synonym's must be the main synonym's",
       {Member("ALT", "BASIS"), {"BASIS", 0, {7}}, Main("BASISB", {"ZETA"}), {"ZETA", 0, {8}}},
       "ALT",
       "   BASIS (1)" + kNoMain + "\n" + Found(1)},
      {"a member whose first entry is a synonym entry contributes nothing",
       {{"HAUS", 0, {5}}, Main("HAUS", {"HEIM", "HOF"}), Member("HEIM", "HAUS"), {"HOF", 0, {7}}},
       "HAUS",
       "   HAUS (1), HOF (1)\n" + Found(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchDialogue d =
        RunSearchDialogue(CraftedDatabase(c.index), {"SYN EIN", "FINDEN " + c.value});
    ASSERT_EQ(d.replies.size(), 3u);
    EXPECT_EQ(d.replies[1], c.reply);
    EXPECT_EQ(d.run.exitStatus, 0);
  }
}

//   0 root: HAUS -> 1, HEIM -> 3
//   1 leaf: HAUS (documents), HAUS (group, goes on)   2 kind 77: the group's rest
//   3 leaf: HEIM, HOF                                  4 end
TEST(SynonymDialogue, AGroupGoesOnInABlockOfAnyOtherKind) {
  // A root entry is the key behind its length byte, followed by the number of the child block,
  // high byte first.
  auto entry = [](const std::string& key, uint16_t child) {
    return std::string(1, static_cast<char>(key.size())) + key + BE16(child);
  };
  // Block numbers are positions in this concatenation. A block put in or taken out shifts those
  // behind it, and the children 1 and 3 in the root must follow.
  const std::string inv =
      IndexBlock(0, entry("HAUS", 1) + entry("HEIM", 3)) +
      IndexBlock(2, KeywordEntryBytes({"HAUS", 0, {5}}) +
                        KeywordEntryBytes({"HAUS", 2, {}, Names({"HEIM"}), 1}, 1)) +
      IndexBlock(77, KeywordEntryBytes({"HAUS", 2, {}, Names({"HOF"}), 2})) +
      IndexBlock(2, KeywordEntryBytes({"HEIM", 0, {6}}) + KeywordEntryBytes({"HOF", 0, {7}})) +
      IndexBlock(0, "");
  const SearchDialogue d =
      RunSearchDialogue(CraftedDatabase(inv), {"SYN EIN", "FINDEN HAUS", "FINDEN H*", "INDEX"});
  // HOF is named only in the block of kind 77, so its place in the reply to FINDEN HAUS proves
  // that the block was read. INDEX still lists the group once, as HAUS (S), and shows no line for
  // the continuation.
  ASSERT_EQ(d.replies.size(), 5u);
  EXPECT_EQ(d.replies[1], "   HAUS (1), HEIM (1), HOF (1)\n" + Found(3));
  EXPECT_EQ(d.replies[2], "   HAUS (1), HEIM (1), HOF (1), HEIM (1), HOF (1)\n" + Found(3));
  EXPECT_EQ(d.replies[3], "\nHAUS (1)\nHAUS (S)\nHEIM (1)\nHOF (1)\nEnde. Keine Worte mehr\n");
}

// A history file left by a run that handed a document over ("ver"): state
// 5, synonym search on, a selection of one record.
std::string HandOverHistory() {
  // Two records of 512 bytes: the control record, then the one step that its fields point to as
  // record 1.
  std::string control(512, '\0');
  control[2] = 5;
  control[3] = 1;
  PutLE16At(control, 4, 1);   // currentFirst
  PutLE16At(control, 6, 1);   // currentCount
  PutLE16At(control, 10, 1);  // resumeRecord
  std::string step(512, '\0');
  PutLE16At(step, 0, 1);
  PutLE16At(step, 9, 1);
  step[11] = 1;  // FINDEN
  // Length byte of the search word, which follows at offset 13.
  step[12] = 4;
  step.replace(13, 4, "HAUS");
  step.replace(18, 2, BE16(1));  // document count
  // The list length counts bytes: one document number of 16 bits makes 2. The count, the length
  // and the number 5 are stored high byte first, unlike the fields set by PutLE16At.
  step.replace(22, 2, BE16(2));  // list length
  step.replace(24, 2, BE16(5));
  return control + step;
}

// The first session never says SYN EIN, so its expanded hit lists can only come from the setting
// in the history file.
TEST(SynonymDialogue, TheSettingOutlivesAHandOverAndEndsWithBeenden) {
  Files files = SynonymDatabase();
  files["B/BOOL.QX0"] = HandOverHistory();
  const SearchDialogue first =
      RunSearchDialogue(files, {"FINDEN WOHNSTATT", "UND GEBÄUDE", "BEENDEN"});
  // Here the lines end with BEENDEN, so there are exactly as many replies as lines.
  ASSERT_EQ(first.replies.size(), 3u);
  EXPECT_EQ(first.replies[0], kWohnstattExpanded);
  EXPECT_EQ(first.replies[1], "   GEBÄUDE (1), HAUS (1), HEIM (1)\n" + Found(3));
  EXPECT_FALSE(first.run.Exists("B/BOOL.QX0"));
  Files left;
  // The second session starts from everything the first one left. As BEENDEN removed the history
  // file, nothing carries the setting over and WOHNSTATT finds nothing again.
  for (const std::string& rel : first.run.Files()) left[rel] = first.run.File(rel);
  const SearchDialogue next = RunSearchDialogue(left, {"FINDEN WOHNSTATT"});
  ASSERT_EQ(next.replies.size(), 2u);
  EXPECT_EQ(next.replies[0], kNothingFound);
}

}  // namespace
}  // namespace qxtest
