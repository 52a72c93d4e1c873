/*
 * Checks the builders of the test database in two ways. Two tests compare chosen bytes of the
 * generated files with headers, record chains and index blocks worked out by hand; the third
 * writes whole databases into temporary directories and lets the qxdb program judge them.
 * SmallDatabase feeds both the chain test and the tool check, so changing its texts or numbers
 * shifts the offsets expected here.
 */
#include "support/database_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace qxtest {
namespace {

DatabaseOptions SmallDatabase() {
  DatabaseOptions o;
  o.documents = {{5, "HAUS UND HOF\r\nText\r\n"},
                 {6, std::string(300, 'x') + "\r\n"},  // two records
                 {7, "GARTEN\r\n"}};
  o.replacements = {{7, "GARTEN NEU\r\n"}};
  o.keywords = {{"GARTEN", 0, {7}}, {"HAUS", 0, {5, 6}}, {"HOF", 0, {5}}};
  return o;
}

TEST(DatabaseFixture, TextChainsAndHeaders) {
  const DatabaseOptions o = SmallDatabase();
  const std::string doc = DocumentFile(o);
  ASSERT_EQ(doc.size(), 9u * 256);         // records 0-7 and document 6's second record
  EXPECT_EQ(doc.substr(256, 2), LE16(1));  // indexState
  EXPECT_EQ(doc[256 + 8], 0);              // revisionState
  const std::string six = doc.substr(6 * 256, 256);
  // Nine header bytes leave 247 of the 256 for text. The chain goes on at record 8, as 0 to 7 are
  // taken, and a 0 there ends it.
  EXPECT_EQ(six.substr(0, 9), LE16(1) + " " + LE16(8) + LE16(247) + LE16(6));
  const std::string second = doc.substr(8 * 256, 256);
  EXPECT_EQ(second.substr(0, 9), LE16(2) + " " + LE16(0) + LE16(247) + LE16(6));
  // 302 bytes of text less 247 in the first record leave 55.
  EXPECT_EQ(second.substr(9, 55), std::string(53, 'x') + "\r\n");
  EXPECT_EQ(second[9 + 55], '\x1A');

  const std::string access = AccessFile(o);
  ASSERT_EQ(access.size(), 2u * 512);
  EXPECT_EQ(access.substr(0, 6), LE16(1) + LE16(1) + LE16(7));
  EXPECT_EQ(access.substr(512, 8), LE16(7) + LE16(1) + LE16(1) + "CU");
  EXPECT_EQ(TermFile(o).substr(256, 9), LE16(1) + " " + LE16(0) + LE16(247) + LE16(7));
}

TEST(DatabaseFixture, IndexBlocks) {
  const std::string index = IndexFile({{"HAUS", 0, {5, 300}}});
  ASSERT_EQ(index.size(), 3u * 512);
  EXPECT_EQ(index.substr(2, 3), LE16(7) + std::string(1, '\0'));
  EXPECT_EQ(index.substr(12, 7), std::string("\x04HAUS") + BE16(1));
  EXPECT_EQ(index[512 + 4], 2);
  // 5 bytes of counted word, a zero byte and five two-byte numbers make 16.
  EXPECT_EQ(index.substr(512 + 2, 2), LE16(16));
  EXPECT_EQ(index.substr(512 + 12, 16),
            std::string("\x04HAUS") + '\0' + BE16(2) + BE16(0) + BE16(4) + BE16(5) + BE16(300));
  EXPECT_EQ(index[1024 + 4], 0);
}

// The database tool's checker is a second reader of the same layouts.
TEST(DatabaseFixture, DatabaseToolAcceptsTheMinimalDatabase) {
  for (const DatabaseOptions& o : {DatabaseOptions{}, SmallDatabase()}) {
    TempDir dir;
    for (const auto& [rel, bytes] : MinimalDatabase(o)) dir.Write(rel, bytes);
    const std::string command = std::string(QX_BINARY_DIR) + "/qxdb check " + dir.path() + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    // An int keeps byte 0xFF apart from EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) report += static_cast<char>(c);
    EXPECT_EQ(::pclose(pipe), 0) << report;
  }
}

}  // namespace
}  // namespace qxtest
