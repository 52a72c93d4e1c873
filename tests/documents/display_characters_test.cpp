/*
 * Checks the two halves of showing a text one character at a time. NextDisplayChar takes bytes
 * from a record chain, translates them and drops hidden ones, with 0x1A as its end mark;
 * PutDisplayChar and PutRule write to the console. Chain position, column, line count and the
 * answer to the paging question live in a DisplayState, so one state has to be passed from call to
 * call. The output tests feed characters directly and need no database.
 */
#include "documents/display_characters.h"

#include <gtest/gtest.h>

#include "document_bench.h"

namespace qxtest {
namespace {

// Every character NextDisplayChar yields for document 5 until the end mark,
// with the fixture's configuration changed by `change`.
std::string Taken(const std::string& text, const std::function<void(qx::SystemRecord&)>& change,
                  bool translate = true) {
  DatabaseOptions o;
  o.documents = {{5, text}};
  DocumentBench b(o);
  change(b.system);
  qx::DisplayState s;
  EXPECT_TRUE(qx::StartTextChain(b.st, b.documents, true, 5, s.chain));
  std::string taken;
  // The bound turns a chain that never yields 0x1A into a test failure instead of an endless loop.
  for (int i = 0; i < 2000; ++i) {
    const uint8_t c = qx::NextDisplayChar(b.st, b.documents, b.system, s, translate);
    if (c == 0x1A) return taken;
    taken += static_cast<char>(c);
  }
  ADD_FAILURE() << "no end mark";
  return taken;
}

TEST(NextDisplayChar, TranslatesThenPassesOverHiddenAndControlCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(qx::SystemRecord&)> change;
    std::string taken;
  };
  const auto none = [](qx::SystemRecord&) {};
  // A record holds 247 text bytes, the unused ones filled with 0x1A. In the last row AB leaves 247
  // - 2 = 245 of them, which all come out as X.
  const std::vector<Case> cases = {
      {"line ends lose their line feed", "AB\r\nC\r\n", none, "AB\rC\r"},
      {"tab stays, other controls go",
       "A\tB\x01\x07\x1B"
       "C",
       none, "A\tBC"},
      {"class 4 hidden", "A%B", [](qx::SystemRecord& c) { c.charClassTable['%'].cls = 4; }, "AB"},
      {"classes other than 4 shown", "A%B",
       [](qx::SystemRecord& c) { c.charClassTable['%'].cls = 3; }, "A%B"},
      {"class looked up after translation", "A%B",
       [](qx::SystemRecord& c) {
         // Class 4 is set for # and not for %, so the character disappears only if the class is
         // looked up with the translated value.
         c.displayTable['%'] = '#';
         c.charClassTable['#'].cls = 4;
       },
       "AB"},
      {"translated into a control character", "AxB",
       [](qx::SystemRecord& c) { c.displayTable['x'] = 0x02; }, "AB"},
      {"translated into the end mark", "AxB",
       [](qx::SystemRecord& c) { c.displayTable['x'] = 0x1A; }, "A"},
      // Class 4 hides a carriage return like any character, but the end
      // mark still ends the text.
      {"class 4 below 32", "A\r\nB\r\n",
       [](qx::SystemRecord& c) {
         for (int i = 0; i < 32; ++i) c.charClassTable[i].cls = 4;
       },
       "AB"},
      {"tab hidden by its class", "A\tB", [](qx::SystemRecord& c) { c.charClassTable[9].cls = 4; },
       "AB"},
      // The fill behind the text shows as X up to the record's end, and the
      // chain's end ends the text.
      {"end mark translated away", "AB", [](qx::SystemRecord& c) { c.displayTable[0x1A] = 'X'; },
       "AB" + std::string(245, 'X')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Taken(c.text, c.change), c.taken);
  }
}

TEST(NextDisplayChar, UntranslatedTakesTheBytesAsTheyStandAcrossRecords) {
  // The 246 letters and 0x01 fill the first record's 247 bytes, so b comes from the second. With
  // translation off, the control character and the line feed come through too.
  const std::string text = std::string(246, 'a') + "\x01" + "b\r\n";
  const std::string taken = Taken(
      text, [](qx::SystemRecord& c) { c.displayTable['a'] = 'z'; }, false);
  EXPECT_EQ(taken, text);
}

// Characters put one after another, and the state they leave.
struct Put {
  std::string output;
  qx::DisplayState s;
};

Put PutAll(const std::string& chars, std::vector<std::string> answers = {}) {
  qx::ScriptedConsole console(std::move(answers));
  qx::SystemRecord config;
  const std::string image = SystemFile();
  qx::DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), config);
  Put p;
  for (const char c : chars) qx::PutDisplayChar(console, config, p.s, static_cast<uint8_t>(c));
  p.output = console.Output();
  return p;
}

TEST(PutDisplayChar, ColumnsFollowTabsAndWrapAtEighty) {
  struct Case {
    std::string chars;
    int column;
    int lineCount;
  };
  for (const Case& c :
       {Case{"abc", 3, 1}, Case{"\tx", 9, 1}, Case{"1234567\tx", 9, 1}, Case{"12345678\tx", 17, 1},
        Case{"\t\tx", 17, 1}, Case{std::string(79, 'a') + "\tx", 1, 2},
        Case{std::string(80, 'a'), 80, 1}, Case{std::string(81, 'a'), 1, 2},
        Case{std::string(160, 'a') + "b", 1, 3}, Case{"ab\rc", 1, 2}, Case{"ab\r", 0, 1}}) {
    SCOPED_TRACE(c.chars);
    const Put p = PutAll(c.chars);
    EXPECT_EQ(p.s.column, c.column);
    EXPECT_EQ(p.s.lineCount, c.lineCount);
    // Nothing but the carriage returns becomes a line break.
    std::string expected = c.chars;
    for (char& ch : expected) ch = ch == '\r' ? '\n' : ch;
    EXPECT_EQ(p.output, expected);
  }
}

std::string Lines(int n) {
  std::string lines;
  for (int i = 1; i <= n; ++i) lines += "L" + std::to_string(i) + "\r";
  return lines;
}

const std::string& kQuestion = kPagingQuestion;

TEST(PutDisplayChar, AsksBeforeThe23rdLineAndThe23rdAfterTheOneThatAsked) {
  // None of the three answers means yes, so the output goes on. The questions fall 23 lines apart,
  // and 70 lines reach the third but not a fourth.
  const Put p = PutAll(Lines(70), {"N", "NEIN", ""});
  std::string expected;
  for (int i = 1; i <= 70; ++i) {
    if (i == 23 || i == 46 || i == 69) expected += kQuestion + "\n";
    expected += "L" + std::to_string(i) + "\n";
  }
  EXPECT_EQ(p.output, expected);
  EXPECT_TRUE(p.s.continues);
}

TEST(PutDisplayChar, YesStopsEveryFurtherCharacter) {
  const Put p = PutAll(Lines(30), {"JA"});
  std::string expected;
  for (int i = 1; i <= 22; ++i) expected += "L" + std::to_string(i) + "\n";
  EXPECT_EQ(p.output, expected + kQuestion);
  EXPECT_FALSE(p.s.continues);
}

TEST(PutRule, SeventyFiveCharactersButNotOnTheFirstLineNorForTitles) {
  qx::ScriptedConsole console;
  qx::SystemRecord config;
  qx::DisplayState s;
  // With a limit of 3 the rule depends on lineCount: nothing at 0, the full rule at 1. A limit of
  // 0 suppresses it. TakeOutput empties the console between the calls.
  s.lineLimit = 3;
  qx::PutRule(console, config, s, '=');
  EXPECT_EQ(console.TakeOutput(), "");
  s.lineCount = 1;
  qx::PutRule(console, config, s, '=');
  EXPECT_EQ(console.TakeOutput(), std::string(75, '=') + "\n");
  s.lineLimit = 0;
  qx::PutRule(console, config, s, '=');
  EXPECT_EQ(console.TakeOutput(), "");
}

}  // namespace
}  // namespace qxtest
