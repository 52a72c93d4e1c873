/*
 * Takes a typed command through its three steps: ReadCommand prompts until a line names a command,
 * ExtractValue cuts the argument out of that line, and ValueAsNumber turns the argument into a
 * number. The steps share run.command, so each needs what the one before left there: code and line
 * first, then the value. The tests of the two later steps fill in that state by hand and so run
 * without ReadCommand. A refusal shows twice, as a message on the console and as kCmdRefused in
 * the command code.
 */
#include "run/command_reader.h"

#include <gtest/gtest.h>

#include "run/command_table.h"
#include "run/command_value.h"
#include "run/keyword_match.h"
#include "support/run_bench.h"

namespace qxtest {
namespace {

// Needed for the word "v": kept in lower case it is ambiguous, while as "V" it would match no
// keyword and get the message for unknown commands.
SystemOptions LowerCaseKept() {
  SystemOptions o;
  o.keepLowerCase = true;
  return o;
}

TEST(ReadCommand, PromptsAgainAfterUnknownAndAmbiguousWords) {
  RunBench b({"FINDENX", "", "v", "ZEIG 3"}, LowerCaseKept());
  qx::ReadCommand(b.run);
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdZeigen);
  EXPECT_EQ(b.run.command.commandLine, "ZEIG 3");
  // Only FINDENX gets the message. The empty line and the ambiguous "v" are each answered by a
  // bare line end before the next prompt.
  EXPECT_EQ(b.console.Output(),
            kPrompt + "Unbekannter Befehl\n" + kPrompt + "\n" + kPrompt + "\n" + kPrompt);
}

TEST(ReadCommand, NormalisesTheLineBeforeMatching) {
  // With the reader's table lower case becomes capitals, so "ver" is unknown
  // while "hilfe" names HILFE.
  RunBench b({"ver", "   hilfe   x  "});
  qx::ReadCommand(b.run);
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdHilfe);
  // Leading and trailing blanks go and inner runs shrink to one blank.
  EXPECT_EQ(b.run.command.commandLine, "HILFE X");
  EXPECT_EQ(b.console.Output(), kPrompt + "Unbekannter Befehl\n" + kPrompt);
}

TEST(ReadCommand, EndedInputIsBeendenWithNothingWrittenBehindThePrompt) {
  RunBench b({"FINDENX"});
  qx::ReadCommand(b.run);
  EXPECT_EQ(b.run.command.commandCode, qx::kCmdBeenden);
  EXPECT_EQ(b.console.Output(), kPrompt + "Unbekannter Befehl\n" + kPrompt);
}

struct ValueCase {
  std::string line;  // as normalised
  uint8_t code;      // after ExtractValue
  std::string value;
  // Characters before the first * or ?, counted after hyphens are dropped and the value is cut:
  // HA?S* gives 2, BAHN-HOF gives 7.
  int prefix;
  std::string output;
};

TEST(ExtractValue, ValuesArgumentFormsAndRefusals) {
  const std::string missing = "Zus\x84tzliche Angabe erforderlich\n";
  // An argument can change the code: ZEIGEN alone stays kCmdZeigen, but "ZEIGEN 17" becomes kCmdZ
  // and "ABSP 3" becomes kCmdS. If only hyphens were given, FINDEN and UND are refused, while
  // ZEIGEN goes on as if it stood alone.
  const ValueCase cases[] = {
      {"FINDEN HAUS", qx::kCmdFinden, "HAUS", 4, ""},
      {"F HAUS BAUM", qx::kCmdFinden, "HAUS", 4, ""},
      {"FINDEN ABCDEFGHIJKLMNOPQRSTUVWXYZ", qx::kCmdFinden, "ABCDEFGHIJKLMNOPQRST", 20, ""},
      {"FINDEN BAHN-HOF", qx::kCmdFinden, "BAHNHOF", 7, ""},
      // Hyphens do not count towards the 20 characters.
      {"FINDEN A-BCDEFGHIJKLMNOPQRSTUVWXYZ", qx::kCmdFinden, "ABCDEFGHIJKLMNOPQRST", 20, ""},
      {"FINDEN -", qx::kCmdRefused, "", 0, missing},
      {"UND ---", qx::kCmdRefused, "", 0, missing},
      {"ZEIGEN -", qx::kCmdZeigen, "", 0, ""},
      {"FINDEN HAU*", qx::kCmdFinden, "HAU*", 3, ""},
      {"FINDEN ?AUS", qx::kCmdFinden, "?AUS", 0, ""},
      {"FINDEN HA?S*", qx::kCmdFinden, "HA?S*", 2, ""},
      {"FINDEN", qx::kCmdFinden, "", 0, ""},
      {"INDEX", qx::kCmdIndex, "", 0, ""},
      // A blank left behind by a dropped character: the word alone.
      {"FINDEN ", qx::kCmdFinden, "", 0, ""},
      {"ZEIGEN 17", qx::kCmdZ, "17", 2, ""},
      {"ZEIGEN", qx::kCmdZeigen, "", 0, ""},
      {"TITEL 3", qx::kCmdTitel, "3", 1, ""},
      {"ver 5", qx::kCmdV, "5", 1, ""},
      {"ver", qx::kCmdVer, "", 0, ""},
      {"l\x94schen 9", qx::kCmdL, "9", 1, ""},
      {"ABSP 3", qx::kCmdS, "3", 1, ""},
      {"ENT 2", qx::kCmdEnt, "2", 1, ""},
      {"SYN EIN", qx::kCmdSyn, "EIN", 3, ""},
      {"z", qx::kCmdZ, "", 0, ""},
      {"ZEIGEN -5", qx::kCmdZ, "5", 1, ""},
      {"HILFE FINDEN", qx::kCmdHilfe, "FINDEN", 6, ""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.line);
    RunBench b;
    qx::CommandState& command = b.run.command;
    // Left from an earlier command: a bare command must not inherit it.
    command.value.length = 5;
    command.value.literalPrefixLength = 5;
    command.commandLine = c.line;
    // The match result, counted from 1, serves directly as the command code. Every line in the
    // table names one keyword, so no -1 gets wrapped to 255 by the cast.
    command.commandCode = static_cast<uint8_t>(qx::MatchCommandKeyword(c.line));
    qx::ExtractValue(b.run);
    EXPECT_EQ(command.commandCode, c.code);
    EXPECT_EQ(command.value.Text(), c.value);
    EXPECT_EQ(command.value.literalPrefixLength, c.prefix);
    EXPECT_EQ(b.console.Output(), c.output);
  }
}

TEST(ValueAsNumber, AcceptsUpTo32759) {
  struct NumberCase {
    std::string value;
    bool ok;
    uint16_t number;
  };
  // The limit is on the number and not on its digits: 0000017 passes as 17, 32760 fails. An empty
  // value counts as 0. The slash is the character just before '0' in ASCII.
  const NumberCase cases[] = {
      {"32759", true, 32759}, {"0000017", true, 17}, {"", true, 0},     {"0", true, 0},
      {"32760", false, 0},    {"99999", false, 0},   {"12A", false, 0}, {"/", false, 0},
      {"3276", true, 3276},   {"327590", false, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value);
    RunBench b;
    for (char ch : c.value) b.run.command.value.text[b.run.command.value.length++] = ch;
    b.run.command.commandCode = qx::kCmdZ;
    // A start value that no case expects, so an accepted value must really have been stored, even
    // when it is 0.
    uint16_t number = 999;
    EXPECT_EQ(qx::ValueAsNumber(b.run, number), c.ok);
    if (c.ok) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(b.run.command.commandCode, qx::kCmdZ);
      EXPECT_EQ(b.console.Output(), "");
    } else {
      EXPECT_EQ(b.run.command.commandCode, qx::kCmdRefused);
      EXPECT_EQ(b.console.Output(), "Unbekannter Wert\n");
    }
  }
}

}  // namespace
}  // namespace qxtest
