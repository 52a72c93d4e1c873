/*
 * Checks the two conversions between a work file, which is code page 437 with CR LF lines in
 * 128-byte records filled up with 0x1A, and the UTF-8 text with LF lines that the editor sees.
 * Each direction has its own table, and the last test joins both.
 */
#include "qxsuite/work_file_text.h"

#include <gtest/gtest.h>

#include "support/database_fixture.h"

namespace qxsuite {
namespace {

TEST(WorkFileText, TheEditorSeesUtf8WithLfLinesUpToTheFirst1A) {
  struct Case {
    std::string work, shown;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xE1e"
  // would be one escape.
  for (const Case& c : {Case{qxtest::FilledRecords("H\x84user\r\nStra\xE1"
                                                   "e\r\n"),
                             "Häuser\nStraße\n"},
                        Case{"A\r\nB\x1A"
                             "C\r\n",
                             "A\nB"},
                        Case{"A\rB\r\n\tC", "A\rB\n\tC"}, Case{std::string(128, '\x1A'), ""},
                        Case{"ohne Ende", "ohne Ende"}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(WorkFileToEditText(c.work), c.shown);
  }
}

TEST(WorkFileText, TheEditedTextGoesBackAsCodePage437WithCrLfIn128ByteRecords) {
  struct Case {
    std::string edited, work, dropped;
  };
  const std::string a127(127, 'a');
  // A missing last line end is added, while an empty text gives no record at all. With its CR LF,
  // 127 letters make 129 bytes and so two records; 126 letters fill one exactly and get no filler.
  // A 0x1A in the text is dropped, since it would end the text when read back.
  for (const Case& c : {
           Case{"Häuser\nStraße\n",
                qxtest::FilledRecords("H\x84user\r\nStra\xE1"
                                      "e\r\n"),
                ""},
           Case{"kept\r\nCR LF\r\n", qxtest::FilledRecords("kept\r\nCR LF\r\n"), ""},
           Case{"no line end", qxtest::FilledRecords("no line end\r\n"), ""},
           Case{"", "", ""},
           Case{"Pfeil → und €\n", qxtest::FilledRecords("Pfeil -> und \r\n"), "€"},
           Case{"„Łódź“ – REVISIÓN\n",
                qxtest::FilledRecords(",,L\xA2"
                                      "dz\" - REVISION\r\n"),
                ""},
           Case{"Mu\u0308ller \U0001F600\n", qxtest::FilledRecords("M\x81ller \r\n"), "\U0001F600"},
           Case{"end\x1A mark\n", qxtest::FilledRecords("end mark\r\n"), "\x1A"},
           Case{a127 + "\n", a127 + "\r\n" + std::string(127, '\x1A'), ""},
           Case{std::string(126, 'b') + "\n", std::string(126, 'b') + "\r\n", ""},
       }) {
    SCOPED_TRACE(c.edited);
    std::string dropped;
    EXPECT_EQ(EditTextToWorkFile(c.edited, &dropped), c.work);
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST(WorkFileText, AnUnchangedTextComesBackAsItWas) {
  const std::string work =
      qxtest::FilledRecords("TITEL \x8E\x99\x9A\r\nZeile\twith tab\r\n\r\nletzte\r\n");
  // This holds because the text ends in CR LF; without that, a line end would be added.
  EXPECT_EQ(EditTextToWorkFile(WorkFileToEditText(work)), work);
}

}  // namespace
}  // namespace qxsuite
