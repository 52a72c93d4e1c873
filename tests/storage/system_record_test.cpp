/*
 * Tests loading QXSYS.COM, decoding its 1280 bytes into a SystemRecord, and two uses of the
 * decoded values: the line end of save files and the texts sent to the terminal. The load tests
 * work on a bench directory and look at the fatal flag and the console output. The others decode a
 * fixture image in memory, often after patching single bytes at fixed offsets, so they break when
 * the file layout moves.
 */
#include "storage/system_record.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/host_console.h"
#include "support/database_fixture.h"
#include "support/storage_bench.h"

namespace qx {
namespace {

using qxtest::StorageBench;
using qxtest::SystemFile;
using qxtest::SystemOptions;

TEST(LoadSystemRecord, NeedsAWhole1280ByteRecord) {
  const std::string image = SystemFile();
  const struct {
    size_t size;
    bool accepted;
  } cases[] = {{0, false}, {1279, false}, {1280, true}, {1281, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    StorageBench bench({"TYPED"});
    std::string bytes = image + "\x77";
    // Resizing either cuts the image or keeps the extra byte: 1279 loses the last byte of the
    // record, 1281 ends in 0x77, which the load must ignore.
    bytes.resize(c.size);
    bench.dir.Write("QXSYS.COM", bytes);
    SystemRecord record;
    LoadSystemRecord(bench.st, record);
    EXPECT_EQ(bench.st.fatalFlag, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(bench.console.Output(), "");
      EXPECT_EQ(std::string(record.bytes.begin(), record.bytes.end()), image);
      EXPECT_EQ(record.dataDrive, 'B');
    } else {
      // Its own message: no status, no wait.
      EXPECT_EQ(bench.console.Output(), "Schreib/Lesefehler auf Datei: QXSYS.COM\n");
      EXPECT_EQ(bench.console.LinesLeft(), 1u);
      // A failed load leaves the record at its initial values; nothing of a short file is taken
      // over.
      EXPECT_EQ(record.dataDrive, 0);
    }
  }
}

TEST(LoadSystemRecord, MissingFileGivesTheSameSingleLine) {
  StorageBench bench({"TYPED"});
  bench.dir.Write("B/QXSYS.COM", SystemFile());  // on another drive: not looked at
  SystemRecord record;
  LoadSystemRecord(bench.st, record);
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "Schreib/Lesefehler auf Datei: QXSYS.COM\n");
  EXPECT_EQ(bench.console.LinesLeft(), 1u);
}

TEST(LoadSystemRecord, FoundInAnyCaseAndClosedAfterwards) {
  StorageBench bench;
  bench.dir.Write("qxsys.com", SystemFile());
  // A plan without rules makes no operation fail, but the calls are still numbered and logged.
  qx::FaultPlan plan;
  bench.InjectFaults(plan);
  SystemRecord record;
  LoadSystemRecord(bench.st, record);
  EXPECT_FALSE(bench.st.fatalFlag);
  // The whole record comes in with a single read, and the log has the name in capitals although
  // the file on disk is in lower case.
  EXPECT_EQ(bench.faults->Log(), (std::vector<std::string>{"1 open QXSYS.COM", "2 read QXSYS.COM",
                                                           "3 close QXSYS.COM"}));
}

TEST(LoadSystemRecord, AFailingCloseIsNotChecked) {
  StorageBench bench;
  bench.dir.Write("QXSYS.COM", SystemFile());
  qx::FaultPlan plan;
  // The rule makes just the close fail. The record is complete by then, so the load still counts
  // as successful and prints nothing.
  plan.rules.push_back({qx::FaultOp::kClose, "QXSYS.COM"});
  bench.InjectFaults(plan);
  SystemRecord record;
  LoadSystemRecord(bench.st, record);
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "");
}

// The values differ from the fixture's defaults, so a field read from a wrong offset shows up.
// Several texts fill their field completely, such as the 8 characters of "EDITOR12", to catch a
// limit that is one too small.
TEST(DecodeSystemRecord, EveryFieldAtItsOffset) {
  SystemOptions o;
  o.dataDrive = 'D';
  o.lineEndStyle = 3;
  o.handOverProgram = "EDITOR12";
  o.workFileExtension = "ABCDEFG";
  o.documentSeparator = "\r\n==\r\n";
  o.separatorName = "LINIE";
  o.titleSkipCount = 0x1234;
  o.startText = "\x1B[0m";
  o.screenClearText = "\x1B[2J\x1B[H";
  o.handOverText = "BYE";
  o.classOverrides[0x94] = {10, 'o'};
  std::string image = SystemFile(o);
  image[0x07] = 'x';  // display table entry 7

  SystemRecord r;
  DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), r);
  EXPECT_EQ(r.displayTable[7], 'x');
  EXPECT_EQ(r.displayTable[0x94], 0x94);
  EXPECT_EQ(r.charClassTable['a'].cls, 1);
  EXPECT_EQ(r.charClassTable['a'].replacement, 'A');
  EXPECT_EQ(r.charClassTable[0x94].cls, 10);
  EXPECT_EQ(r.charClassTable[0x94].replacement, 'o');
  EXPECT_EQ(r.charClassTable[0xFF].cls, 0);
  EXPECT_EQ(r.dataDrive, 'D');
  EXPECT_EQ(r.lineEndStyle, 3);
  EXPECT_EQ(r.handOverProgram, "EDITOR12");
  EXPECT_EQ(r.workFileExtension, "ABCDEFG");
  EXPECT_EQ(r.documentSeparator, "\r\n==\r\n");
  EXPECT_EQ(r.separatorName, "LINIE");
  // The two bytes differ to prove the order: 0x34 is stored at 0x497 and 0x12 at 0x498.
  EXPECT_EQ(r.titleSkipCount, 0x1234);
  EXPECT_EQ(r.startText, "\x1B[0m");
  EXPECT_EQ(r.screenClearText, "\x1B[2J\x1B[H");
  EXPECT_EQ(r.handOverText, "BYE");
}

TEST(DecodeSystemRecord, LengthBytesNeverReachBeyondTheirField) {
  std::string image = SystemFile();
  image[0x478] = '\xFF';  // handOverProgram claims 255 characters
  image.replace(0x479, 8, "ABCDEFGH");
  // The six characters take 0x48A to 0x48F. A seventh would be the byte at 0x490, which is the
  // length byte of separatorName.
  image[0x489] = 7;  // documentSeparator: one more than the field holds
  SystemRecord r;
  DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), r);
  EXPECT_EQ(r.handOverProgram, "ABCDEFGH");
  EXPECT_EQ(r.documentSeparator.size(), 6u);
}

TEST(SystemRecord, LineEndOfSaveFiles) {
  // Style 3 alone gives a bare CR; unknown values such as 255 fall back to CR LF.
  for (const int style : {0, 1, 2, 3, 4, 255}) {
    SystemRecord r;
    r.lineEndStyle = static_cast<uint8_t>(style);
    EXPECT_EQ(SaveFileLineEnd(r), style == 3 ? "\r" : "\r\n") << style;
  }
}

// Terminal texts go to the host's output as raw bytes, not as code page 437.
std::string SentThroughHostConsole(const std::string& field16) {
  std::string image = SystemFile();
  // The argument must be exactly 16 bytes long, or the replacement would shift the fields behind
  // it.
  image.replace(0x440, 16, field16);
  SystemRecord r;
  DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), r);
  std::FILE* out = std::tmpfile();
  {
    HostConsole console(stdin, out);
    Storage st;
    // Storage merely points to the console, which therefore has to be declared first and outlive
    // it.
    st.console = &console;
    SendTerminalText(st, r.startText);
  }
  // The buffer is larger than the 16-byte field, so bytes sent beyond the field would be noticed.
  std::string sent(64, '\0');
  // The stream was written last; C requires a repositioning call before it may be read.
  std::rewind(out);
  sent.resize(std::fread(sent.data(), 1, sent.size(), out));
  std::fclose(out);
  return sent;
}

TEST(SendTerminalText, SendsTheBytesBeforeTheFirstFF) {
  const std::string fifteen =
      "\x1B[2J\x94\x81\x01\x7F\xFE"
      "ABCDEF";
  // Guards the literal above, which is split because a hex escape would swallow the letters A to F
  // that follow it. With 15 bytes there is room for one end byte.
  ASSERT_EQ(fifteen.size(), 15u);
  EXPECT_EQ(SentThroughHostConsole(std::string(16, '\xFF')), "");
  EXPECT_EQ(SentThroughHostConsole(std::string("\xFF"
                                               "ABC") +
                                   std::string(12, 'z')),
            "");
  EXPECT_EQ(SentThroughHostConsole(fifteen + "\xFF"), fifteen);
  EXPECT_EQ(SentThroughHostConsole(std::string("AB\xFF"
                                               "CD") +
                                   std::string(11, '\xFF')),
            "AB");
  // A field without its end byte is sent whole, never more.
  EXPECT_EQ(SentThroughHostConsole(std::string(16, 'q')), std::string(16, 'q'));
}

}  // namespace
}  // namespace qx
