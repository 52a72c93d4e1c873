/*
 * Walks chains of linked text records and checks which records are read, when the walk ends
 * quietly and when it ends with a fatal report. DocWithChain builds the file image, and WalkChain
 * puts it in a bench, calls StartTextChain once and then NextTextRecord until that returns false.
 * The start has to come first, because the chain object it fills is what the later calls go on
 * from.
 */
#include "documents/text_chain.h"

#include <gtest/gtest.h>

#include "document_bench.h"

namespace qxtest {
namespace {

std::string DocWithChain(const std::vector<uint16_t>& nexts) {
  // Records 0 to 4 are zero bytes, so nexts[0] belongs to record 5 at offset 1280. With {6, 7, 0},
  // record 5 leads to 6, 6 to 7, and 7 ends the chain.
  std::string doc(5 * 256, '\0');
  for (size_t i = 0; i < nexts.size(); ++i) {
    doc += TextRecord(static_cast<uint16_t>(i + 1), nexts[i], 5, std::string(1, 'a' + i));
  }
  return doc;
}

struct Walk {
  std::string letters;  // first text byte of every record read
  bool fatal = false;
  std::string output;
};

Walk WalkChain(const std::vector<uint16_t>& nexts) {
  DocumentBench b({}, {""}, {{"B/DOC.QX0", DocWithChain(nexts)}});
  qx::TextChain chain;
  Walk w;
  bool ok = qx::StartTextChain(b.st, b.documents, true, 5, chain);
  // The cap of 100 letters ends the loop even if a cycle went unnoticed.
  while (ok && w.letters.size() < 100) {
    w.letters += static_cast<char>(qx::TextBytes(chain.record.data())[0]);
    ok = qx::NextTextRecord(b.st, b.documents, chain);
  }
  w.fatal = b.st.fatalFlag;
  w.output = b.Output();
  return w;
}

// Records 5, 6, 7, ... of DOC.QX0 hold a, b, c, ...; each case gives their
// next words.
TEST(TextChain, FollowsNextUntilItIsNotPositive) {
  struct Case {
    const char* name;
    std::vector<uint16_t> nexts;
    std::string letters;
  };
  // Read as signed 16-bit words, 0x8000 is -32768 and 0xFFFF is -1, so both end a chain just as 0
  // does.
  for (const Case& c :
       {Case{"one record", {0}, "a"}, Case{"three in order", {6, 7, 0}, "abc"},
        Case{"out of order", {7, 0, 6}, "acb"}, Case{"negative next ends", {6, 0x8000, 5}, "ab"},
        Case{"0xFFFF ends", {0xFFFF}, "a"}}) {
    SCOPED_TRACE(c.name);
    const Walk w = WalkChain(c.nexts);
    EXPECT_EQ(w.letters, c.letters);
    EXPECT_FALSE(w.fatal);
    EXPECT_EQ(w.output, "");
  }
}

TEST(TextChain, ChainBackIntoItselfIsCorruption) {
  // {6, 7, 6} runs 5, 6, 7, 6 and never returns to record 5, so comparing with the first record
  // alone would miss it.
  for (const std::vector<uint16_t>& nexts :
       {std::vector<uint16_t>{5}, {6, 5}, {6, 7, 6}, {6, 7, 7}}) {
    const Walk w = WalkChain(nexts);
    EXPECT_TRUE(w.fatal);
    EXPECT_EQ(w.output, CorruptReport("B:DOC.QX0"));
  }
}

TEST(TextChain, NextBehindTheEndOfTheFileIsAFailedRead) {
  // 32767 is still a valid record number, but the file ends after record 6, so this is reported as
  // a read error and not as corruption.
  const Walk w = WalkChain({6, 32767});
  EXPECT_EQ(w.letters, "ab");
  EXPECT_TRUE(w.fatal);
  EXPECT_EQ(w.output, "Schreib/Lesefehler auf Datei: B:DOC.QX0   1\n" + kWait);
}

TEST(TextChain, FirstRecordOutsideTheRecordNumbersIsCorruption) {
  for (const int32_t first : {0, -1, 32768, 65535}) {
    SCOPED_TRACE(first);
    DocumentBench b({}, {""});
    qx::TextChain chain;
    EXPECT_FALSE(qx::StartTextChain(b.st, b.documents, false, first, chain));
    EXPECT_EQ(b.Output(), CorruptReport("B:TERM.QX0"));
  }
}

TEST(TextChain, EachWalkStartsAfresh) {
  DocumentBench b({}, {}, {{"B/DOC.QX0", DocWithChain({6, 0})}});
  qx::TextChain chain;
  // Both walks use the same chain object: records 5 and 6, seen in the first, must not count as a
  // cycle in the second.
  for (int walk = 0; walk < 2; ++walk) {
    ASSERT_TRUE(qx::StartTextChain(b.st, b.documents, true, 5, chain));
    ASSERT_TRUE(qx::NextTextRecord(b.st, b.documents, chain));
    EXPECT_EQ(chain.recordNumber, 6);
    EXPECT_FALSE(qx::NextTextRecord(b.st, b.documents, chain));
  }
  EXPECT_FALSE(b.st.fatalFlag);
}

}  // namespace
}  // namespace qxtest
