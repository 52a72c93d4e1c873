/*
 * Tests how a typed console line becomes normalized input: the read cuts it to a length limit and
 * strips trailing blanks, then each character passes through the class table of a SystemRecord.
 * Config builds that record from a fixture image, so the expected strings depend on its overrides.
 * The scripted lines are consumed in order, one per read, so the expectations must stay in the
 * order of the script.
 */
#include "storage/line_input.h"

#include <gtest/gtest.h>

#include "platform/scripted_console.h"
#include "support/database_fixture.h"

namespace qx {
namespace {

// The usual table, with the percent sign in class 3, "_" replaced by a blank,
// "~" in class 10, "#" in class 9, and the digits, "*" and "?" given classes
// that would drop or change them if they were looked up.
SystemRecord Config(bool keepLowerCase = false) {
  qxtest::SystemOptions o;
  o.keepLowerCase = keepLowerCase;
  o.classOverrides['%'] = {3, '%'};
  o.classOverrides['_'] = {1, ' '};
  o.classOverrides['~'] = {10, '~'};
  o.classOverrides['#'] = {9, '#'};
  o.classOverrides['!'] = {11, '!'};
  for (char c : std::string("0123456789")) o.classOverrides[c] = {0, 'X'};
  o.classOverrides['*'] = {1, 'X'};
  o.classOverrides['?'] = {3, '?'};
  o.classOverrides[' '] = {0, 'X'};
  const std::string image = qxtest::SystemFile(o);
  SystemRecord record;
  DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), record);
  return record;
}

// Blanks are judged by what is already in the result. In "% HAUS" the dropped percent sign leaves
// the blank in front, so it goes too; in "A_ B" the replaced "_" and the typed blank shrink to
// one. A single trailing blank stays.
TEST(NormalizeLine, Cases) {
  const SystemRecord config = Config();
  const struct {
    std::string typed, normalized;
  } cases[] = {
      {"   FINDEN    HAUS   ", "FINDEN HAUS "},
      {"finden haus*", "FINDEN HAUS*"},
      {"HA%US", "HAUS"},
      {"HAUS %", "HAUS "},
      {"% HAUS", "HAUS"},
      {"0123456789*?", "0123456789*?"},
      {"A_ B", "A B"},
      {"A~#!B", "A~B"},
      {"Stra\xE1"
       "e",
       "STRAE"},  // ß has class 0 here
      {"l\x94schen M\x81ller \x84", "L\x99SCHEN M\x9ALLER \x8E"},
      {"a.b-c,d;e", "A.B-C,DE"},
      {"\x01\x1B[J", "J"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeLine(c.typed, config), c.normalized) << '"' << c.typed << '"';
  }
}

TEST(ReadConsoleLine, KeepsEightyCharactersAndCutsTrailingBlanks) {
  ScriptedConsole console({std::string(80, 'A') + std::string(20, 'B'), "NEXT", "OKAY", "     ",
                           "AB   ", std::string(79, 'C') + "  D", "x\ty \t "});
  EXPECT_EQ(ReadConsoleLine(console, 80), std::string(80, 'A'));
  EXPECT_EQ(ReadConsoleLine(console, 80), "NEXT");  // the cut-off part is not seen here
  // The limit of 2 drops "AY" for good: the next read gets the line of blanks, not the rest of
  // this one.
  EXPECT_EQ(ReadConsoleLine(console, 2), "OK");
  EXPECT_EQ(ReadConsoleLine(console, 80), "");
  EXPECT_EQ(ReadConsoleLine(console, 80), "AB");
  // A limit above 80 still reads 80 characters: 79 times C and one blank, which is then cut. The D
  // at position 82 is lost.
  EXPECT_EQ(ReadConsoleLine(console, 200), std::string(79, 'C'));
  EXPECT_EQ(ReadConsoleLine(console, 80), "x\ty \t");  // only blanks are cut
  EXPECT_EQ(ReadConsoleLine(console, 80), "");         // input has ended
  EXPECT_TRUE(console.InputEnded());
}

TEST(ReadNormalizedLine, NormalizesTheFirstEightyCharacters) {
  const SystemRecord config = Config();
  ScriptedConsole console({"   FINDEN    HAUS   ", std::string(78, 'a') + "bc" + "dd", "x"});
  // Trailing blanks are cut before normalizing, so the single blank that NormalizeLine would leave
  // at the end is missing here.
  EXPECT_EQ(ReadNormalizedLine(console, config), "FINDEN HAUS");
  EXPECT_EQ(ReadNormalizedLine(console, config), std::string(78, 'A') + "BC");
  EXPECT_EQ(ReadNormalizedLine(console, config), "X");
  EXPECT_EQ(ReadNormalizedLine(console, config), "");
}

// The decision falls on the normalized answer, so "%J" and " J" count as yes, while "ja" does so
// unless lower case is kept.
TEST(AskYesNo, OnlyALeadingCapitalJIsYes) {
  const struct {
    std::string typed;
    bool keepLowerCase;
    bool yes;
  } cases[] = {
      {"JA", false, true},    {"J", false, true},  {" J", false, true},  {"JEIN", false, true},
      {"NEIN", false, false}, {"N", false, false}, {"", false, false},   {"ja", false, true},
      {"ja", true, false},    {"%J", false, true}, {"*J", false, false}, {"0J", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + c.typed + '"');
    // The second line must still be there afterwards, which shows that one question takes exactly
    // one line.
    ScriptedConsole console({c.typed, "LEFT"});
    std::string answer = "old";
    EXPECT_EQ(AskYesNo(console, Config(c.keepLowerCase), &answer), c.yes);
    EXPECT_EQ(console.Output(), "Antworten Sie dann mit J ");
    EXPECT_EQ(answer, NormalizeLine(c.typed, Config(c.keepLowerCase)));
    EXPECT_EQ(console.LinesLeft(), 1u);
  }
}

TEST(AskYesNo, EndedInputIsNo) {
  ScriptedConsole console;
  std::string answer = "old";
  EXPECT_FALSE(AskYesNo(console, Config(), &answer));
  // The answer pointer may be left out when the caller needs just the decision.
  EXPECT_FALSE(AskYesNo(console, Config()));
  EXPECT_EQ(answer, "");
  EXPECT_EQ(console.Output(), "Antworten Sie dann mit J Antworten Sie dann mit J ");
}

}  // namespace
}  // namespace qx
