/*
 * Tests how BOOL.QX0 passes from one run to the next. OpenHistoryFile takes over the control
 * record that a hand-over left or starts with a fresh one. SaveHandOverState writes the resume
 * position and must come before CloseHistoryFile, which keeps the file for a hand-over and deletes
 * it at other ends. Fault plans make chosen file calls fail, and SecondRun puts two runs on one
 * directory to play through their races.
 */
#include "history/history_file.h"

#include <gtest/gtest.h>

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "history_bench.h"
#include "platform/forwarding_file_system.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

using qxtest::HistoryBench;

// The literal is split after \x99 because a hex escape takes in all hex digits that follow, and
// the two f's would be read as part of it.
const std::string kOpenReport =
    "Fehler beim \x99"
    "ffnen der Datei: B:BOOL.QX0 255\n" +
    qxtest::kWait;

// Spelled out byte by byte, so that the file is not compared with the work of ResetControlRecord
// itself.
std::string FreshControlRecord() {
  std::string r(512, '\0');
  r[2] = 18;
  return r;
}

// A control record as a hand-over run leaves it, with every field set.
std::string HandOverRecord(uint8_t state, uint8_t historyCount = 2) {
  std::string r(512, '\0');
  auto* p = reinterpret_cast<uint8_t*>(r.data());
  p[2] = state;
  p[3] = 1;
  // The current step is records 3 and 4, so resume record 4 lies inside it, and resume offset 18
  // stands behind nine two-byte numbers.
  PutLE16(p + 4, 3);
  PutLE16(p + 6, 2);
  PutLE16(p + 8, 0x0456);
  PutLE16(p + 10, 4);
  PutLE16(p + 12, 18);
  p[14] = historyCount;
  PutLE16(p + 15, 1);
  PutLE16(p + 17, 2);
  return r;
}

TEST(OpenHistoryFile, MissingFileIsCreatedWithAFreshControlRecord) {
  HistoryBench bench;
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  EXPECT_FALSE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), "");
  EXPECT_EQ(bench.history.file.name, "B:BOOL.QX0");
  // Creation writes the control record at once: the file is exactly one record long before any
  // step exists.
  EXPECT_EQ(bench.FileBytes(), FreshControlRecord());
  EXPECT_EQ(GetState(bench.history.control), 18);
  EXPECT_FALSE(HasSelection(GetState(bench.history.control)));
}

TEST(OpenHistoryFile, HandOverRecordIsKeptOtherStatesStartFreshWithoutRewriting) {
  struct Case {
    uint8_t state;
    bool kept;
  };
  for (const Case& c : {Case{5, true}, Case{6, true}, Case{1, false}, Case{18, false}}) {
    SCOPED_TRACE(int{c.state});
    HistoryBench bench;
    // The second record shows that a state which is not kept resets just the copy in memory and
    // leaves the whole file as it was.
    const std::string onDisk = HandOverRecord(c.state) + std::string(512, 'x');
    // The open asks for BOOL.QX0 and has to find this lower-case name; a miss would give states 5
    // and 6 a fresh record too.
    bench.dir.Write("B/bool.qx0", onDisk);
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    EXPECT_FALSE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), "");
    const std::string inMemory(bench.history.control.bytes.begin(),
                               bench.history.control.bytes.end());
    EXPECT_EQ(inMemory, c.kept ? onDisk.substr(0, 512) : FreshControlRecord());
    EXPECT_EQ(bench.dir.Read("B/bool.qx0"), onDisk);
  }
}

TEST(OpenHistoryFile, UnreadableControlRecordStartsTheFileAnewSilently) {
  for (const char* plan : {"", "fail read B:BOOL.QX0"}) {
    SCOPED_TRACE(plan);
    HistoryBench bench;
    // The empty plan is injected as well, because the call log read below comes with it.
    bench.InjectFaults(plan);
    // An empty file, or one whose first record cannot be read.
    bench.dir.Write("B/BOOL.QX0", *plan ? HandOverRecord(5) : "");
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    EXPECT_FALSE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), "");
    // The hand-over in the unreadable file is given up: the run starts as if there had been none,
    // and nothing is reported.
    EXPECT_EQ(bench.FileBytes(), FreshControlRecord());
    EXPECT_EQ(GetState(bench.history.control), 18);
    EXPECT_TRUE(bench.history.file.open);
    const auto& log = bench.faults->Log();
    // Index i holds call number i + 1. The new file is a different one from the file locked by
    // call 3, so it needs its own lock before the last call writes the control record.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "1 exists B:BOOL.QX0");
    EXPECT_EQ(log[2], "3 lock B:BOOL.QX0");
    EXPECT_EQ(log[4], "5 delete B:BOOL.QX0");
    EXPECT_EQ(log[5], "6 create B:BOOL.QX0");
    EXPECT_EQ(log[6], "7 lock B:BOOL.QX0");
  }
}

TEST(OpenHistoryFile, FailuresAreReportedAndFatal) {
  struct Case {
    const char* what;
    bool existing;
    bool makeDrive;
    const char* plan;
    std::string report;
  };
  // A file that cannot be opened is reported, not replaced like one whose first record cannot be
  // read. A failed creation gives the same report as a failed open.
  const Case cases[] = {
      {"no drive directory", false, false, "", kOpenReport},
      {"open of an existing file", true, true, "fail open B:BOOL.QX0", kOpenReport},
      {"write of the new control record", false, true, "fail write B:BOOL.QX0",
       qxtest::IoReport(" 101")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HistoryBench bench({"", ""}, c.makeDrive);
    bench.InjectFaults(c.plan);
    if (c.existing) bench.dir.Write("B/BOOL.QX0", HandOverRecord(5));
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    EXPECT_TRUE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), c.report);
  }
}

TEST(OpenHistoryFile, KeptRecordWithAnOverfullHistoryIsCorrupt) {
  HistoryBench bench({""});
  // The record has room for 124 entries of four bytes from byte 15 on; a count of 125 would lead
  // reads past byte 511. Such a record is reported, not quietly replaced by a fresh one.
  bench.dir.Write("B/BOOL.QX0", HandOverRecord(5, 125));
  OpenHistoryFile(bench.st, bench.history,
                  qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
  EXPECT_TRUE(bench.st.fatalFlag);
  EXPECT_EQ(bench.console.Output(), qxtest::IoReport("  30"));
}

// A second run on the same directory, whose view of it lets the first run
// act at a chosen moment: its look for the history file finds none (the
// first run made it just after the look), or the first run closes just
// before its lock.
struct SecondRun : ForwardingFileSystem {
  // The base is constructed before the member host, so it may do no more than keep the reference
  // until host exists.
  explicit SecondRun(const qxtest::TempDir& dir) : ForwardingFileSystem(host), host(dir.path()) {
    st.fs = this;
    st.console = &console;
  }
  // Just the look is falsified. Creating still meets the real directory and so runs into the file
  // of the first run.
  bool Exists(const std::string& name) override { return !lookFindsNothing && inner_.Exists(name); }
  uint16_t Lock(FileHandle handle) override {
    // The exchange empties the hook before calling it, so it acts at the first lock and not at a
    // later one.
    if (beforeLock) std::exchange(beforeLock, nullptr)();
    return inner_.Lock(handle);
  }
  void Open() { OpenHistoryFile(st, history, "B:BOOL.QX0"); }

  HostFileSystem host;
  ScriptedConsole console{{""}};
  Storage st;
  HistoryFile history;
  bool lookFindsNothing = false;
  std::function<void()> beforeLock;
};

// Of two runs that find no history file, the one that makes it second does
// not empty the first one's file: its creation fails as an open of the file.
TEST(OpenHistoryFile, ARunThatFoundNoFileLeavesTheOneAnotherRunMade) {
  HistoryBench first;
  OpenHistoryFile(first.st, first.history, "B:BOOL.QX0");
  first.Write(kCmdFinden, "", qxtest::Documents(3));
  const std::string made = first.FileBytes();
  // The control record plus one list record, which is enough for three documents.
  ASSERT_EQ(made.size(), 1024u);

  SecondRun second(first.dir);
  second.lookFindsNothing = true;
  second.Open();
  EXPECT_TRUE(second.st.fatalFlag);
  EXPECT_EQ(second.console.Output(), kOpenReport);
  EXPECT_FALSE(second.history.file.open);
  EXPECT_EQ(first.FileBytes(), made);
  // The refused run must not have disturbed the first one's open file or its lock, so a further
  // step can still be written.
  first.Write(kCmdFinden, "", qxtest::Documents(4));
  EXPECT_FALSE(first.st.fatalFlag) << "the first run goes on with its file";
}

// A run that opened the history file while another run held it, and takes
// the lock only after that run has deleted the file, holds a lock on a file
// that nobody finds any more: it is refused like one that found the lock
// held, and the third run then finds no file and starts alone.
TEST(OpenHistoryFile, ALockTakenAfterTheHolderDeletedTheFileIsRefused) {
  HistoryBench first;
  OpenHistoryFile(first.st, first.history, "B:BOOL.QX0");
  SecondRun second(first.dir);
  // kCmdBeenden is no hand-over, so this close deletes the file after the second run has opened it
  // and before it holds the lock.
  second.beforeLock = [&first] { CloseHistoryFile(first.st, first.history, kCmdBeenden); };
  second.Open();
  EXPECT_FALSE(first.st.fatalFlag);
  EXPECT_TRUE(second.st.fatalFlag);
  EXPECT_EQ(second.console.Output(), kOpenReport);
  EXPECT_FALSE(second.history.file.open);
  // The refused run must not create the file anew either, or a third run would find it.
  EXPECT_FALSE(first.FileThere());
}

TEST(CloseHistoryFile, AcceptedHandOverKeepsTheFileWithTheResumePosition) {
  for (uint8_t code : {uint8_t{kCmdVer}, uint8_t{kCmdV}}) {
    SCOPED_TRACE(int{code});
    HistoryBench bench;
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    // With an empty search value a record holds 246 numbers, so 300 take two records, and with the
    // control record the file has three.
    bench.Write(kCmdFinden, "", qxtest::Documents(300));
    bench.command.commandCode = code;
    bench.cursor.record = 2;
    // The saved offset points to the number after the one handed over, 6 + 2 = 8, so the next run
    // does not start with document 0x1234 again.
    bench.cursor.entryOffset = 6;
    bench.cursor.document = 0x1234;
    EXPECT_TRUE(SaveHandOverState(bench.st, bench.history, bench.cursor, code));
    EXPECT_EQ(bench.FileBytes().substr(0, 512),
              std::string(bench.history.control.bytes.begin(), bench.history.control.bytes.end()))
        << "written before the close";
    CloseHistoryFile(bench.st, bench.history, bench.command.commandCode);
    EXPECT_FALSE(bench.history.file.open);
    EXPECT_EQ(bench.console.Output(), "");
    const std::string bytes = bench.FileBytes();
    ASSERT_EQ(bytes.size(), 3 * 512u);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(p[2], code);
    EXPECT_EQ(GetLE16(p + 8), 0x1234);
    EXPECT_EQ(GetLE16(p + 10), 2);
    EXPECT_EQ(GetLE16(p + 12), 8);

    // The next run continues with that record.
    HistoryBench next;
    next.dir.Write("B/BOOL.QX0", bytes);
    OpenHistoryFile(next.st, next.history,
                    qx::HistoryFileName(next.station.dataDrive, next.station.stationSuffix));
    // This covers the state byte too: it still holds the hand-over code and is not set back to 18
    // by the open.
    EXPECT_EQ(next.history.control, bench.history.control);
  }
}

TEST(CloseHistoryFile, AnyOtherEndDeletesTheFile) {
  struct Case {
    uint8_t code;
    bool fatal;
  };
  // The fatal flag outweighs the command code: after a fatal error ver and v lose the file as
  // well, so that no later run resumes from it.
  for (const Case& c : {Case{kCmdBeenden, false}, Case{kCmdVer, true}, Case{kCmdV, true},
                        Case{kCmdRefused, false}}) {
    SCOPED_TRACE(int{c.code});
    HistoryBench bench;
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    bench.command.commandCode = c.code;
    bench.st.fatalFlag = c.fatal;
    CloseHistoryFile(bench.st, bench.history, bench.command.commandCode);
    EXPECT_FALSE(bench.FileThere());
    EXPECT_FALSE(bench.history.file.open);
    EXPECT_EQ(bench.console.Output(), "");
  }
}

TEST(CloseHistoryFile, FailuresAtTheCloseAreReported) {
  struct Case {
    const char* plan;
    uint8_t code;
    std::string report;
    bool kept;
  };
  const std::string closeReport = "Fehler bei Dateiabschluss: B:BOOL.QX0 255\n" + qxtest::kWait;
  const Case cases[] = {
      // Write 1 made the control record at creation; write 2 saves the
      // hand-over, whose failure ends the run without one.
      {"fail write B:BOOL.QX0 #2", kCmdVer, qxtest::IoReport(" 101"), false},
      {"fail close B:BOOL.QX0", kCmdVer, closeReport, true},
      {"fail delete B:BOOL.QX0", kCmdBeenden, closeReport, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    HistoryBench bench({"", ""});
    bench.InjectFaults(c.plan);
    OpenHistoryFile(bench.st, bench.history,
                    qx::HistoryFileName(bench.station.dataDrive, bench.station.stationSuffix));
    bench.command.commandCode = c.code;
    // The result can be dropped because a failed save is fatal, and the close of a fatal run
    // deletes the file although the code is still a hand-over. The first case relies on this.
    if (IsHandOver(c.code)) {
      (void)SaveHandOverState(bench.st, bench.history, bench.cursor, c.code);
    }
    CloseHistoryFile(bench.st, bench.history, bench.command.commandCode);
    EXPECT_TRUE(bench.st.fatalFlag);
    EXPECT_EQ(bench.console.Output(), c.report);
    EXPECT_FALSE(bench.history.file.open);
    EXPECT_EQ(bench.FileThere(), c.kept);
    // The file is closed whatever failed before.
    const std::string last = bench.faults->Log().back();
    // That the file is still there is not enough to expect a close: after a failed delete it is
    // there too, but the last call was the delete.
    const bool closed = IsHandOver(c.code) && c.kept;
    EXPECT_NE(last.find(closed ? " close B:BOOL.QX0" : " delete B:BOOL.QX0"), std::string::npos)
        << last;
  }
}

TEST(CloseHistoryFile, NeverOpenedFileIsLeftAlone) {
  HistoryBench bench;
  // Without a fault plan there would be no log to show that the close makes no file system call at
  // all.
  bench.InjectFaults("");
  bench.dir.Write("B/BOOL.QX0", HandOverRecord(5));
  // This code deletes an open history file; here the file was not opened by this run, so it may
  // belong to another.
  bench.command.commandCode = kCmdBeenden;
  CloseHistoryFile(bench.st, bench.history, bench.command.commandCode);
  EXPECT_TRUE(bench.FileThere());
  EXPECT_TRUE(bench.faults->Log().empty());
  EXPECT_EQ(bench.console.Output(), "");
}

}  // namespace
}  // namespace qx
