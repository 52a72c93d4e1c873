/*
 * Puts bytes through the save writer and compares the resulting file byte by byte. A file is begun
 * with CreateSaveFile or OpenSaveFileForExtension, filled by PutByte and PutSeparator, and ended
 * by FinishSaveFile, which pads the last 128-byte record with 0x1A and closes the file. The writer
 * carries the open file, the current record and its fill from call to call. Failures show in the
 * fatal flag of st, which also stops further output.
 */
#include "export/save_writer.h"

#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {
namespace {

const std::string kName = "B:SAVE0001.QX0";
const std::string kPath = "B/SAVE0001.QX0";

struct WriterBench : StorageBench {
  explicit WriterBench(uint8_t lineEndStyle = 0) : config(Config(lineEndStyle)), w(config) {
    dir.MakeDirectory("B");
  }
  // Builds a system file image with the wanted line end style and decodes it, so the writer gets
  // its settings in the form the program reads them.
  static qx::SystemRecord Config(uint8_t lineEndStyle) {
    SystemOptions o;
    o.lineEndStyle = lineEndStyle;
    const std::string image = SystemFile(o);
    qx::SystemRecord config;
    qx::DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), config);
    return config;
  }
  void Put(const std::string& bytes) {
    for (const char c : bytes) qx::PutByte(st, w, static_cast<uint8_t>(c));
  }
  std::string Saved() { return dir.Read(kPath); }

  // Declared before w, because w is constructed from it.
  qx::SystemRecord config;
  qx::SaveWriter w;
};

TEST(SaveWriter, LastRecordIsFilledWith1AUnlessTheContentEndsAtItsBoundary) {
  struct Case {
    size_t bytes;
    std::string file;
  };
  // The fill is what is missing up to the next multiple of 128: 129 bytes need 127 marks to reach
  // 256, while 0, 128 and 256 bytes need none.
  for (const Case& c :
       {Case{0, ""}, Case{1, "x" + EndMarks(127)}, Case{127, std::string(127, 'x') + EndMarks(1)},
        Case{128, std::string(128, 'x')}, Case{129, std::string(129, 'x') + EndMarks(127)},
        Case{256, std::string(256, 'x')}}) {
    SCOPED_TRACE(c.bytes);
    WriterBench b;
    qx::CreateSaveFile(b.st, b.w, kName);
    b.Put(std::string(c.bytes, 'x'));
    qx::FinishSaveFile(b.st, b.w);
    EXPECT_FALSE(b.st.fatalFlag);
    EXPECT_FALSE(b.w.file.open);
    EXPECT_EQ(b.Saved(), c.file);
  }
}

TEST(SaveWriter, LineEndsAndSeparators) {
  struct Case {
    uint8_t lineEndStyle;
    bool firstItem;
    std::string before;  // put in front of the separator
    std::string file;
  };
  // A separator first ends an unfinished line: ab gets CR LF in styles 0 and 1 and CR alone in
  // style 3. In these cases a CR as one of the last two bytes is enough to leave the line end out,
  // even in a CR b. For the first item nothing is written and only the flag changes.
  for (const Case& c : {Case{0, true, "", ""}, Case{0, false, "ab", "ab\r\n-----"},
                        Case{0, false, "ab\r", "ab\r-----"}, Case{0, false, "a\r\n", "a\r\n-----"},
                        Case{0, false, "a\rb", "a\rb-----"}, Case{3, false, "ab", "ab\r-----"},
                        Case{1, false, "ab", "ab\r\n-----"}}) {
    SCOPED_TRACE(c.before);
    WriterBench b(c.lineEndStyle);
    qx::CreateSaveFile(b.st, b.w, kName);
    // Set by hand to stand for a file that already holds an item, without saving one first.
    b.w.firstItem = c.firstItem;
    b.Put(c.before);
    qx::PutSeparator(b.st, b.w);
    EXPECT_FALSE(b.w.firstItem);
    qx::FinishSaveFile(b.st, b.w);
    EXPECT_EQ(b.Saved(), c.file.empty() ? "" : c.file + EndMarks(128 - c.file.size()));
  }
}

// The new content goes on at the first 0x1A of the last record, on a fresh
// line: an "N" put behind the extension shows where.
TEST(SaveWriter, ExtensionGoesOnAtTheFirst1AOfTheLastRecordOnAFreshLine) {
  const std::string full(127, 'x');
  struct Case {
    const char* name;
    uint8_t lineEndStyle;
    std::string old, file;
  };
  // ALT and 125 marks: writing goes on at offset 3 with CR LF and N, which makes 6 bytes and
  // leaves 122 marks. Only an LF counts as a finished line, so ALT with a CR gets a second CR in
  // style 3. With a last record of fill only, writing starts at offset 128 and the 125 marks
  // before it stay. A partial last record works alike: 130 old bytes, CR LF and N make 133, and
  // 123 marks fill up to 256.
  const std::vector<Case> cases = {
      {"text without its line end", 0, "ALT" + EndMarks(125), "ALT\r\nN" + EndMarks(122)},
      {"text with its line end", 0, "ALT\r\n" + EndMarks(123), "ALT\r\nN" + EndMarks(122)},
      {"full last record ending in LF", 0, full + "\n", full + "\nN" + EndMarks(127)},
      {"full last record ending otherwise", 0, full + "x", full + "x\r\nN" + EndMarks(125)},
      {"last record of fill only", 0, "A\r\n" + EndMarks(125) + EndMarks(128),
       "A\r\n" + EndMarks(125) + "\r\nN" + EndMarks(125)},
      {"CR alone: one more CR", 3, "ALT\r" + EndMarks(124), "ALT\r\rN" + EndMarks(122)},
      {"empty file: like a new one", 0, "", "N" + EndMarks(127)},
      {"partial last record ending otherwise", 0, std::string(128, 'x') + "YZ",
       std::string(128, 'x') + "YZ\r\nN" + EndMarks(123)},
      {"partial last record ending in LF", 0, std::string(128, 'x') + "Y\n",
       std::string(128, 'x') + "Y\nN" + EndMarks(125)},
      {"partial last record with its fill", 0, std::string(128, 'x') + "Y\x1A\x1A",
       std::string(128, 'x') + "Y\r\nN" + EndMarks(124)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterBench b(c.lineEndStyle);
    b.dir.Write(kPath, c.old);
    qx::OpenSaveFileForExtension(b.st, b.w, kName);
    ASSERT_FALSE(b.st.fatalFlag) << b.console.Output();
    // An empty old file counts as new, so no separator will stand before its first item.
    EXPECT_EQ(b.w.firstItem, c.old.empty());
    b.Put("N");
    qx::FinishSaveFile(b.st, b.w);
    EXPECT_EQ(b.Saved(), c.file);
    EXPECT_EQ(b.console.Output(), "");
  }
}

TEST(SaveWriter, ExtensionWithoutTheFilesSizeFailsAsTheReadOfNoRecord) {
  WriterBench b;
  b.console.Type("");
  b.dir.Write(kPath, "ALT");
  qx::FaultPlan plan;
  plan.rules.push_back({});
  plan.rules.back().op = qx::FaultOp::kSize;
  b.InjectFaults(plan);
  qx::OpenSaveFileForExtension(b.st, b.w, kName);
  EXPECT_TRUE(b.st.fatalFlag);
  // The missing size leaves no record to read, so the size message is followed by a read error
  // with status 1. Only the second ends with the wait, and the old file is left as it was.
  EXPECT_EQ(b.console.Output(),
            "ERROR WHEN COMPUTING FILE SIZE\n"
            "Schreib/Lesefehler auf Datei: B:SAVE0001.QX0   1\n" +
                kWait);
  EXPECT_EQ(b.Saved(), "ALT");
}

// No record lies behind 32767: the byte that would need one is refused like
// a write past the end, and nothing more is put.
TEST(SaveWriter, NoRecordBehind32767) {
  WriterBench b;
  b.console.Type("");
  qx::CreateSaveFile(b.st, b.w, kName);
  // Places the writer behind a full record 32767 without writing the 4194176 bytes that lead
  // there. The a is refused with a report; the b meets the fatal flag and adds no second one.
  b.w.record = 32768;
  b.w.fill = 128;
  b.Put("ab");
  EXPECT_TRUE(b.st.fatalFlag);
  EXPECT_EQ(b.console.Output(), "Schreib/Lesefehler auf Datei: B:SAVE0001.QX0   1\n" + kWait);
  EXPECT_EQ(b.Saved(), "");
}

// A failed write ends the writing: the fill of the last record, which would
// try to write again and again, stops at the fatal flag, and the file holds
// what was written before.
TEST(SaveWriter, FinishingAfterAFailedWriteEnds) {
  WriterBench b;
  b.console.Type("");
  qx::FaultPlan plan;
  plan.rules.push_back({});
  plan.rules.back().op = qx::FaultOp::kWrite;
  plan.rules.back().nth = 2;
  // The failure lasts from the second write on, so a repeated attempt could not succeed by chance.
  plan.rules.back().always = true;
  b.InjectFaults(plan);
  qx::CreateSaveFile(b.st, b.w, kName);
  // 300 bytes are 128, 128 and 44. Only the first 128 reach the file, and the rest brings no
  // further report.
  b.Put(std::string(300, 'x'));  // the second record cannot be written
  qx::FinishSaveFile(b.st, b.w);
  EXPECT_TRUE(b.st.fatalFlag);
  EXPECT_EQ(b.console.Output(), "Schreib/Lesefehler auf Datei: B:SAVE0001.QX0 101\n" + kWait);
  EXPECT_EQ(b.Saved(), std::string(128, 'x'));
}

}  // namespace
}  // namespace qxtest
