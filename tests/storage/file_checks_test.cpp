/*
 * Checks how the status of the last file operation becomes a console message, a wait for RETURN
 * and the fatal flag, and how file sizes and file names are looked up. The status checks read
 * bench.st.ioStatus, which a test either sets by hand or lets a real open or read leave behind. A
 * failing check writes its line, prompts, takes one scripted input line and sets fatalFlag. The
 * size lookups write a line of their own but neither wait nor set the flag, and FileExists writes
 * nothing.
 */
#include "storage/file_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/storage_bench.h"

namespace qx {
namespace {

using qxtest::StorageBench;

// The literal is split behind \x81 because a hex escape swallows the hex digits that follow it,
// and the c of "cken" is one. The prompt ends without a line break, so the next report continues
// on the same line in the expected outputs.
const std::string kWait =
    "Notieren Sie die Fehlermeldung\nund dr\x81"
    "cken Sie RETURN";

TEST(FileReport, EachCheckWritesItsLineAndWaits) {
  struct Case {
    const char* what;
    uint16_t status;
    std::string expectedLine;
  };
  // The status stands right-aligned in four columns: 1 follows three blanks, 100 and 255 follow
  // one.
  const Case cases[] = {
      {"open", 255,
       "Fehler beim \x99"
       "ffnen der Datei: B:DOC.QX0 255\n"},
      {"io", 1, "Schreib/Lesefehler auf Datei: B:DOC.QX0   1\n"},
      {"io", 100, "Schreib/Lesefehler auf Datei: B:DOC.QX0 100\n"},
      {"close", 255, "Fehler bei Dateiabschluss: B:DOC.QX0 255\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.status));
    // NEXT stands behind the empty line to expose a wait that skips empty input: it would take
    // NEXT too and leave no line.
    StorageBench bench({"", "NEXT"});
    bench.st.ioStatus = c.status;
    const std::string what = c.what;
    if (what == "open") {
      EXPECT_FALSE(CheckOpen(bench.st, "B:DOC.QX0"));
    } else if (what == "io") {
      EXPECT_FALSE(CheckIo(bench.st, "B:DOC.QX0"));
    } else {
      CheckClose(bench.st, "B:DOC.QX0");
    }
    EXPECT_TRUE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), c.expectedLine + kWait);
    // The wait takes exactly one line, an empty one too.
    EXPECT_EQ(bench.console.Reads(), 1);
    EXPECT_EQ(bench.console.LinesLeft(), 1u);
  }
}

TEST(FileReport, RealFailuresGiveTheirStatus) {
  // One typed line for each of the three reports below: the failed open and the two failed reads.
  StorageBench bench({"x", "y", "z"});
  RecordFile missing;
  OpenExisting(bench.st, missing, "B:DOC.QX0", 256);
  EXPECT_EQ(bench.console.TakeOutput(),
            "Fehler beim \x99"
            "ffnen der Datei: B:DOC.QX0 255\n" +
                kWait);

  // With records of 256 bytes, 300 bytes hold record 0 whole and 44 bytes of record 1; record 7
  // would start at byte 1792. Both reads leave status 1, so the two reports are alike.
  bench.dir.Write("B/DOC.QX0", std::string(300, 'd'));
  RecordFile doc;
  OpenExisting(bench.st, doc, "B:DOC.QX0", 256);
  EXPECT_EQ(bench.console.TakeOutput(), "");
  uint8_t buffer[256];
  ReadRecord(bench.st, doc, 1, buffer);  // partly past the end
  EXPECT_FALSE(CheckIo(bench.st, "B:DOC.QX0"));
  ReadRecord(bench.st, doc, 7, buffer);  // wholly past the end
  EXPECT_FALSE(CheckIo(bench.st, "B:DOC.QX0"));
  EXPECT_EQ(bench.console.TakeOutput(), "Schreib/Lesefehler auf Datei: B:DOC.QX0   1\n" + kWait +
                                            "Schreib/Lesefehler auf Datei: B:DOC.QX0   1\n" +
                                            kWait);
}

// The second call prompts again although the flag is already set: the flag does not silence later
// reports.
TEST(FileReport, WaitAloneSetsTheFlagAndSurvivesEndedInput) {
  StorageBench bench;  // nothing typed: the input has ended
  WaitAfterError(bench.st);
  WaitAfterError(bench.st);
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), kWait + kWait);
}

TEST(FileChecks, OpenAndCloseReactTo255AloneAndIoToEveryNonZeroStatus) {
  // 254 and 256 border on 255, and the large values catch a status cut to one byte: 256 would
  // become 0 and pass CheckIo, 65535 would become 255 and fail CheckOpen. Each check gets its own
  // bench, since a fatalFlag set by one would spoil the next.
  for (const uint16_t status : {0, 1, 2, 100, 101, 103, 254, 255, 256, 65535}) {
    SCOPED_TRACE(status);
    {
      StorageBench bench({""});
      bench.st.ioStatus = status;
      EXPECT_EQ(CheckOpen(bench.st, "B:X"), status != 255);
      EXPECT_EQ(bench.st.fatalFlag, status == 255);
    }
    {
      StorageBench bench({""});
      bench.st.ioStatus = status;
      CheckClose(bench.st, "B:X");
      EXPECT_EQ(bench.st.fatalFlag, status == 255);
      EXPECT_EQ(bench.console.Output().empty(), status != 255);
    }
    {
      StorageBench bench({""});
      bench.st.ioStatus = status;
      EXPECT_EQ(CheckIo(bench.st, "B:X"), status == 0);
      EXPECT_EQ(bench.st.fatalFlag, status != 0);
      if (status != 0) {
        // Four columns are a minimum: 65535 takes five and follows the name without a blank. Eight
        // bytes hold that and the terminator.
        char field[8];
        std::snprintf(field, sizeof field, "%4u", static_cast<unsigned>(status));
        EXPECT_EQ(bench.console.Output(),
                  "Schreib/Lesefehler auf Datei: B:X" + std::string(field) + "\n" + kWait);
      }
    }
  }
}

// A started record counts as a whole one: 129 bytes make two records, so the last number is 1, and
// an empty file gives -1. 40000 records would give 39999, which is held at 32767.
TEST(LastRecordNumber, CountsStarted128ByteRecordsMinusOne) {
  const struct {
    uint64_t bytes;
    int16_t expected;
  } cases[] = {{0, -1},
               {1, 0},
               {128, 0},
               {129, 1},
               {256, 1},
               {257, 2},
               {32767ull * 128, 32766},
               {32768ull * 128, 32767},
               {40000ull * 128, 32767}};  // beyond 16 bits: the highest number
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    StorageBench bench;
    bench.dir.Write("B/SAVE00010.QX", "");
    // Setting the length avoids building contents of up to 5,120,000 bytes; the lookup depends on
    // the size alone.
    std::filesystem::resize_file(bench.dir.PathOf("B/SAVE00010.QX"), c.bytes);
    EXPECT_EQ(LastRecordNumber(bench.st, "B:save00010.qx"), c.expected);
    EXPECT_EQ(bench.console.Output(), "");
  }
}

TEST(LastRecordNumber, MissingFileWritesItsLineWithoutFatalFlag) {
  StorageBench bench({"TYPED"});
  // The file of that name on drive C must not be found in place of the missing one on B.
  bench.dir.Write("C/SAVE00010.QX", "x");
  LastRecordNumber(bench.st, "B:SAVE00010.QX");
  EXPECT_EQ(bench.console.Output(), "ERROR WHEN COMPUTING FILE SIZE\n");
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.LinesLeft(), 1u);  // no wait
}

// The size is exact, not rounded up to 128-byte records: 131 stays 131.
TEST(FileSizeOf, BytesOfAFileOrTheSameLineAsLastRecordNumber) {
  StorageBench bench;
  bench.dir.Write("B/SAVE0001.QX0", std::string(131, 's'));
  uint64_t size = 0;
  EXPECT_TRUE(FileSizeOf(bench.st, "B:save0001.qx0", size));
  EXPECT_EQ(size, 131u);
  EXPECT_FALSE(FileSizeOf(bench.st, "B:SAVE0002.QX0", size));
  EXPECT_EQ(bench.console.Output(), "ERROR WHEN COMPUTING FILE SIZE\n");
  EXPECT_FALSE(bench.st.fatalFlag);
}

TEST(FileExists, LooksOnTheNamedDriveOnlyAndIgnoresCase) {
  StorageBench bench;
  bench.dir.Write("B/DOC.QX0", "d");
  bench.dir.Write("B/work0.txt", "w");
  bench.dir.Write("BOOL.QX0", "h");
  // A directory is an entry of the name, though no file: opening it fails.
  bench.dir.MakeDirectory("B/INV.QX0");
  // Drive B is the directory B, and a name without a drive is looked up beside it, so BOOL.QX0
  // exists but B:BOOL.QX0 does not. A path with .. must not climb out of the drive to reach that
  // same file.
  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"B:DOC.QX0", true},  {"b:doc.qx0", true},   {"B:Doc.Qx0", true},
               {"C:DOC.QX0", false}, {"DOC.QX0", false},    {"B:WORK0.TXT", true},
               {"BOOL.QX0", true},   {"B:BOOL.QX0", false}, {"B:INV.QX0", true},
               {"B:DOC.QX", false},  {"B:", false},         {"B:../BOOL.QX0", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(bench.st, c.name), c.exists) << c.name;
  }
  EXPECT_EQ(bench.console.Output(), "");
  EXPECT_FALSE(bench.st.fatalFlag);
  // Asking for a missing file leaves no status behind that a later CheckOpen or CheckIo would
  // report.
  EXPECT_EQ(bench.st.ioStatus, 0);
}

}  // namespace
}  // namespace qx
