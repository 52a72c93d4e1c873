// A document's text as RIS lines: every line end of the text ends a value, so
// that nothing the text holds can start a tag line of the file.
#include "qxdb/export/ris_writer.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// The first value goes to TI and each further one to U1. CR LF counts as one line end, a lone CR
// or LF as one too, and LF CR therefore as two, with an empty value between them. A line end at
// the very end starts no further value, but an empty text still gives an empty TI line.
TEST(RisWriter, EveryLineEndOfTheTextEndsAValue) {
  struct Case {
    const char* name;
    std::string text;  // code page 437
    std::string fields;
  };
  // In code page 437 the bytes 0x81, 0xE1 and 0xB3 are ü, ß and │, which come out as UTF-8. The
  // literal is split behind \x81 because the c that follows is a hex digit too.
  const Case cases[] = {
      {"CR LF lines", "Titel\r\nzwei\r\n", "TI  - Titel\nU1  - zwei\n"},
      {"no line end at the end", "Titel\r\nzwei", "TI  - Titel\nU1  - zwei\n"},
      {"LF and CR alone", "Titel\nER  - \rTY  - X\r\n",
       "TI  - Titel\nU1  - ER  - \nU1  - TY  - X\n"},
      {"empty lines and blanks kept", "T\r\n\r\n  \t x \r\n", "TI  - T\nU1  - \nU1  -   \t x \n"},
      {"LF CR is two line ends", "T\n\rz", "TI  - T\nU1  - \nU1  - z\n"},
      {"an empty text", "", "TI  - \n"},
      {"code page 437",
       "B\x81"
       "cher\r\n\xE1\xB3\r\n",
       "TI  - Bücher\nU1  - ß│\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentDocument d;
    d.number = 17;
    d.text = c.text;
    // Keys are given in code page 437 as well: 0x8E is Ä.
    EXPECT_EQ(RisRecordOf(d, {"K\x8E"
                              "SE"}),
              "TY  - GEN\nID  - 17\n" + c.fields + "KW  - KÄSE\nER  - \n\n");
  }
}

TEST(RisWriter, DeletedDocumentsAreMarked) {
  const uint8_t statuses[] = {'A', 'C', 'D', 'I', 0};
  for (const uint8_t status : statuses) {
    CurrentDocument d;
    d.number = 5;
    d.status = status;
    d.text = "T\r\n";
    const bool deleted = status == 'D' || status == 'I';
    EXPECT_EQ(IsDeleted(d), deleted) << status;
    EXPECT_EQ(RisRecordOf(d, {}), std::string("TY  - GEN\nID  - 5\nTI  - T\n") +
                                      (deleted ? std::string("N1  - deleted (status ") +
                                                     static_cast<char>(status) + ")\n"
                                               : "") +
                                      "ER  - \n\n")
        << status;
  }
}

}  // namespace
}  // namespace qxdb
