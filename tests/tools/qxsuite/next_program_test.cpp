/*
 * Checks how the text of QX1.BAT is turned into either a return to the menu or a known program
 * with a work file. Three tables cover the accepted lines, the refused ones and the exact wording
 * of refusals. Each case starts with a fresh result and error text, so nothing carries over from
 * the case before.
 */
#include "qxsuite/next_program.h"

#include <gtest/gtest.h>

namespace qxsuite {
namespace {

// The drive form X:NAME becomes the relative path X/NAME with the letter in upper case, so
// "c:WORK0." gives "C/WORK0.". The first line may end in CR LF, in LF alone or with the text
// itself.
TEST(ReadNextProgram, MenuOrAKnownProgramWithAPlainWorkFile) {
  struct Case {
    std::string batch;
    bool menu;
    std::string workFile;
  };
  for (const Case& c : {Case{"QXMENY\r\nQX0\r\n", true, ""}, Case{"QXMENY", true, ""},
                        Case{"QXEDIT B:WORK0.TXT\r\nQX0\r\n", false, "B/WORK0.TXT"},
                        Case{"qxedit c:WORK0.\r\nQX0\r\n", false, "C/WORK0."},
                        Case{"QXEDIT B:WORK0.A$~_-1\nQX0\n", false, "B/WORK0.A$~_-1"}}) {
    SCOPED_TRACE(c.batch);
    NextProgram next;
    std::string error;
    ASSERT_TRUE(ReadNextProgram(c.batch, next, error)) << error;
    EXPECT_EQ(next.menu, c.menu);
    EXPECT_EQ(next.workFile, c.workFile);
    // QXEDIT has six letters, so the first six characters are the program as typed; "qxedit" is
    // recognised and keeps its lower case.
    EXPECT_EQ(next.program, c.menu ? "" : c.batch.substr(0, 6));
  }
}

// Everything else is refused: the line is data, never a command.
TEST(ReadNextProgram, RefusesWhatIsNoKnownProgramAndPlainWorkFile) {
  struct Case {
    std::string line;
    std::string error;
  };
  const std::string unknown = "QX1.BAT names an unknown program";
  const std::string notPlain = "holds a character not allowed";
  // The cases also fix the order of the checks. The program comes first, so "$(touch pwned)
  // B:WORK0.TXT" is an unknown program and not a line with too many words. Characters come before
  // dots: "B:../pwned" fails on its slash, while "B:.." holds only allowed characters and is
  // refused as a name.
  for (const Case& c : {
           Case{"", "QX1.BAT names no program"},
           Case{" B:WORK0.TXT", "QX1.BAT names no program"},
           Case{"QXMENY2", unknown},
           Case{"EDIT B:WORK0.TXT", unknown},
           Case{"$(touch pwned) B:WORK0.TXT", unknown},
           Case{"QXEDIT;touch pwned B:WORK0.TXT", unknown},
           Case{"`id` B:WORK0.TXT", unknown},
           Case{"QXEDIT", "QX1.BAT names no work file"},
           Case{"QXEDIT B:WORK0.TXT;touch pwned", "more than a program and a work file"},
           Case{"QXEDIT B:WORK0.TXT;id", notPlain},
           Case{"QXEDIT B:$(id)", notPlain},
           Case{"QXEDIT B:WORK0.TXT ", "more than a program and a work file"},
           Case{"QXEDIT  B:WORK0.TXT", "more than a program and a work file"},
           Case{"QXEDIT ../../etc/passwd", "is not of the form X:NAME"},
           Case{"QXEDIT /tmp/pwned", "is not of the form X:NAME"},
           Case{"QXEDIT WORK0.TXT", "is not of the form X:NAME"},
           Case{"QXEDIT 1:WORK0.TXT", "is not of the form X:NAME"},
           Case{"QXEDIT B:", "is not of the form X:NAME"},
           Case{"QXEDIT B:../pwned", notPlain},
           Case{"QXEDIT B:..", "is no plain file name"},
           Case{"QXEDIT B:.", "is no plain file name"},
           Case{"QXEDIT B:A..B", "is no plain file name"},
           Case{"QXEDIT B:C:WORK", notPlain},
           Case{"QXEDIT B:WORK\\..\\X", notPlain},
           Case{"QXEDIT B:WORK\tX", notPlain},
           Case{"QXEDIT B:W\x94RK", notPlain},
       }) {
    SCOPED_TRACE(c.line);
    NextProgram next;
    std::string error;
    EXPECT_FALSE(ReadNextProgram(c.line + "\r\nQX0\r\n", next, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A refused line must leave no work file behind that a caller could go on to use.
    EXPECT_EQ(next.workFile, "");
  }
}

// What QX1.BAT names is shown in a message only as printable text: a
// terminal's control sequences never reach it.
TEST(ReadNextProgram, MessagesShowTheNamesAsPrintableText) {
  struct Case {
    std::string line;
    std::string error;
  };
  // Control bytes appear as \x and two hex digits, and a long name is cut: of 50 letters, 40 are
  // shown, followed by "...".
  for (const Case& c : {
           Case{"NOTEPAD B:WORK0.TXT",
                "QX1.BAT names an unknown program \"NOTEPAD\" (known: QXEDIT)"},
           Case{"\x1b]0;x\x07 B:WORK0.TXT",
                "QX1.BAT names an unknown program \"\\x1B]0;x\\x07\" (known: QXEDIT)"},
           Case{"QXEDIT B:W\x1b[2JX", "work file \"B:W\\x1B[2JX\" holds a character not allowed"},
           Case{std::string(50, 'A'), "QX1.BAT names an unknown program \"" + std::string(40, 'A') +
                                          "...\" (known: QXEDIT)"},
       }) {
    NextProgram next;
    std::string error;
    EXPECT_FALSE(ReadNextProgram(c.line + "\r\n", next, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace qxsuite
