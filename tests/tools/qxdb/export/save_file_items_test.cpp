// The items of a save file: cut at a separator only where ABSP puts one, at
// the start of a line, and read only up to the end mark.
#include "qxdb/export/save_file_items.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// Pads with the end mark 0x1A up to a multiple of 128: 3 bytes get 125 marks. The outer remainder
// keeps content that already fills its last record, or is empty, from getting 128 more.
std::string Filled(const std::string& content) {
  return content + std::string((128 - content.size() % 128) % 128, '\x1A');
}

TEST(SaveFileItems, SeparatorsAtLineStartsCutTheItems) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string separator;
    std::vector<std::string> items;
    // Tells whether a separator was met at the start of a line, not whether there are several
    // items: the case with an empty item has one item and is still separated.
    bool separated;
  };
  // A CR alone also ends a line, so the separator behind it counts. An item is empty even if a
  // bare line end is all it has. With an empty separator nothing is cut. The 126 letters and CR LF
  // fill 128 bytes exactly, leaving no room for a mark, and the text ends with the file. Literals
  // are split behind \x0C where a hex digit follows.
  const Case cases[] = {
      {"form feeds",
       Filled("A\r\nx\r\n\x0C"
              "B\r\n\x0C"
              "C\r\n"),
       "\x0C",
       {"A\r\nx\r\n", "B\r\n", "C\r\n"},
       true},
      {"inside a line it is text", Filled("A \x0C B\r\n"), "\x0C", {"A \x0C B\r\n"}, false},
      {"a separator of several bytes after CR alone",
       Filled("A\r-----B\r"),
       "-----",
       {"A\r", "B\r"},
       true},
      {"an empty item is left out",
       Filled("\x0C"
              "A\r\n\x0C\r\n"),
       "\x0C",
       {"A\r\n"},
       true},
      {"not separated",
       Filled("A\r\n\x0C"
              "B\r\n"),
       "",
       {"A\r\n\x0C"
        "B\r\n"},
       false},
      {"a record's end ends it without a mark",
       std::string(126, 'a') + "\r\n",
       "\x0C",
       {std::string(126, 'a') + "\r\n"},
       false},
      {"nothing", "", "\x0C", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaveFileContent content = ReadSaveFileContent(c.bytes, c.separator);
    EXPECT_EQ(content.items, c.items);
    EXPECT_EQ(content.separated, c.separated);
    EXPECT_TRUE(content.warnings.empty());
  }
}

// Contents of an unexpected shape are still read up to the first end mark, and a warning names
// what is odd.
TEST(SaveFileItems, WhatABSPDoesNotWriteIsNamed) {
  const SaveFileContent partial = ReadSaveFileContent("A\r\n\x1A\x1A", "\x0C");
  EXPECT_EQ(partial.text, "A\r\n");
  ASSERT_EQ(partial.warnings.size(), 1u);
  EXPECT_EQ(partial.warnings[0],
            "its length of 5 bytes is no multiple of 128: ABSP did not write it so");
  std::string behind = Filled("A\r\n");
  // Byte 100 lies among the padding, behind the mark at byte 3 counted from 0. The length stays
  // 128, so the warning about the length does not join this one.
  behind[100] = 'Z';
  const SaveFileContent more = ReadSaveFileContent(behind, "\x0C");
  EXPECT_EQ(more.items, std::vector<std::string>{"A\r\n"});
  ASSERT_EQ(more.warnings.size(), 1u);
  EXPECT_EQ(more.warnings[0], "bytes behind its end mark 0x1A at byte 3 are not read");
}

// The line ahead of the first labelled line is the title that begins a document. "Jahr: 1999"
// begins none, since it follows a continued label line, and the empty line and the abstract stay
// with the document before. What precedes the first title becomes a document of its own.
TEST(SaveFileItems, DocumentsWithoutSeparatorBeginAtALabelledLine) {
  const std::vector<std::string> lines = {
      "Vorwort", "Erster Titel", "Verfasser: A, B", "  fortgesetzt", "Jahr: 1999",
      "",        "Abstract.",    "Zweiter Titel",   "Jahr: 2000",    "Schlagwörter: x"};
  const std::vector<std::vector<std::string>> documents = DocumentsByLayout(lines);
  ASSERT_EQ(documents.size(), 3u);
  EXPECT_EQ(documents[0], std::vector<std::string>{"Vorwort"});
  EXPECT_EQ(documents[1].front(), "Erster Titel");
  EXPECT_EQ(documents[1].back(), "Abstract.");
  EXPECT_EQ(documents[2],
            (std::vector<std::string>{"Zweiter Titel", "Jahr: 2000", "Schlagwörter: x"}));
}

}  // namespace
}  // namespace qxdb
