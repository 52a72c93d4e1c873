#include "export/hand_over.h"

#include <gtest/gtest.h>

#include "documents/document_bench.h"
#include "storage/byte_order.h"

namespace qxtest {
namespace {

const std::string kWork = "B/WORK0.TXT";

struct HandOverBench : DocumentBench {
  explicit HandOverBench(const DatabaseOptions& o, const std::string& plan = "",
                         const std::map<std::string, std::string>& replaced = {})
      : DocumentBench(o, {""}, replaced, plan) {
    // The history file that takes the hand-over's record.
    qx::CreateRecordFile(st, history.file, "B:BOOL.QX0", 512);
    qx::ResetControlRecord(history.control);
  }
  // Hands over by the command code and value given: whether the document
  // was handed over.
  bool HandOver(uint8_t code, const std::string& value = "") {
    qx::Station station;
    station.stationNumber = 0;
    station.workFileName = "B:WORK0.TXT";
    return qx::HandOver(st, documents, history, cursor, CommandOf(code, value), station);
  }
};

DatabaseOptions ThreeDocuments() {
  DatabaseOptions o;
  o.documents = {{5, "FUENF\r\n"}, {6, "SECHS\r\n"}, {7, "SIEBEN\r\n"}};
  return o;
}

// The slot check looks at all eight slots for the number the document's
// first record stores; slot 0 then holds it with the word 0 and the byte 2.
TEST(HandOver, RefusedWhileTheStoredNumberStandsInAnySlot) {
  for (size_t slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    DatabaseOptions o = ThreeDocuments();
    o.slots[slot] = {6, 1, 1};
    HandOverBench b(o);
    const std::string access = b.Access();
    EXPECT_FALSE(b.HandOver(qx::kCmdV, "6"));
    EXPECT_EQ(b.Output(), "Dokument 6\n");
    EXPECT_EQ(b.Access(), access);
    EXPECT_FALSE(b.dir.Exists(kWork));
    EXPECT_TRUE(b.HandOver(qx::kCmdV, "7")) << "another document goes";
  }
}

TEST(HandOver, WritesSlotZeroAndTheWorkFile) {
  DatabaseOptions o = ThreeDocuments();
  o.slots[0] = {0, 9, 9};
  o.slots[4] = {5, 1, 1};
  // Document 7's first record says it is document 6.
  std::string doc = DocumentFile(o);
  doc.replace(7 * 256, 256, TextRecord(1, 0, 6, "SIEBEN\r\n"));
  HandOverBench b(o, "", {{"B/DOC.QX0", doc}});
  EXPECT_TRUE(b.HandOver(qx::kCmdV, "0007"));
  EXPECT_EQ(b.Output(), "");
  DatabaseOptions after = o;
  after.slots[0] = {6, 0, 2};
  EXPECT_EQ(b.Access(), AccessFile(after));
  EXPECT_EQ(b.dir.Read(kWork), "SIEBEN\r\n" + std::string(120, '\x1A'));
  EXPECT_EQ(b.cursor.document, 7);
}

TEST(HandOver, NoDocumentRefusesTheCommandAndWritesNothing) {
  struct Case {
    uint8_t code;
    std::string value;
    std::string output;
  };
  const std::string notFound = "Dokument nicht gefunden\n";
  for (const Case& c :
       {Case{qx::kCmdV, "4", notFound}, Case{qx::kCmdV, "8", notFound},
        Case{qx::kCmdV, "5X", "Unbekannter Wert\n" + notFound},
        Case{qx::kCmdVer, "", "Keine Dokumente mehr. Das letzte wurde angezeigt\n" + notFound}}) {
    SCOPED_TRACE(c.value);
    HandOverBench b(ThreeDocuments());
    b.Select({5, 6});
    qx::SetResumeOffset(b.history.control, 4);  // behind the last document
    const std::string access = b.Access();
    EXPECT_FALSE(b.HandOver(c.code, c.value));
    EXPECT_EQ(b.Output(), c.output);
    EXPECT_EQ(b.Access(), access);
    EXPECT_FALSE(b.dir.Exists(kWork));
    EXPECT_FALSE(b.st.fatalFlag);
  }
}

TEST(HandOver, VerTakesTheDocumentAtTheResumePosition) {
  HandOverBench b(ThreeDocuments());
  b.Select({5, 6, 7});
  qx::SetResumeOffset(b.history.control, 2);
  EXPECT_TRUE(b.HandOver(qx::kCmdVer));
  EXPECT_EQ(b.cursor.document, 6);
  EXPECT_EQ(b.dir.Read(kWork), "SECHS\r\n" + std::string(121, '\x1A'));
}

// The slot is taken last, after the work file and the history's record of
// the hand-over: a failure anywhere before leaves it free, in the file and in
// memory (which the close writes back), and a failed write of it too.
TEST(HandOver, FailuresAreFatalAndLeaveTheSlotFree) {
  struct Case {
    const char* plan;
    bool workFile;  // the work file was complete before the failure
  };
  for (const Case& c :
       {Case{"fail read B:ACCESS.QX0 #2", false}, Case{"fail create B:WORK0.TXT$", false},
        Case{"fail rename", false}, Case{"fail write B:BOOL.QX0", true},
        Case{"fail write B:ACCESS.QX0", true}}) {
    SCOPED_TRACE(c.plan);
    HandOverBench b(ThreeDocuments(), c.plan);
    const std::string access = b.Access();
    EXPECT_FALSE(b.HandOver(qx::kCmdV, "5"));
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(b.Access(), access);
    EXPECT_EQ(qx::GetHandOverSlot(b.documents.accessHeader, 0).document, 0);
    EXPECT_EQ(b.dir.Exists(kWork), c.workFile);
    EXPECT_FALSE(b.dir.Exists(kWork + "$"));
  }
}

// The order of the writes: the work file whole under its name, then the
// history's record, then the slot.
TEST(HandOver, TakesTheSlotAfterTheWorkFileAndTheHistoryRecord) {
  HandOverBench b(ThreeDocuments(), "");
  b.Select({5, 6, 7});
  const size_t before = b.Operations().size();
  EXPECT_TRUE(b.HandOver(qx::kCmdVer));
  std::vector<std::string> writes;
  const std::vector<std::string> ops = b.Operations();
  for (size_t i = before; i < ops.size(); ++i) {
    if (!ops[i].starts_with("read") && !ops[i].starts_with("write B:WORK0"))
      writes.push_back(ops[i]);
  }
  EXPECT_EQ(writes, (std::vector<std::string>{"create B:WORK0.TXT$", "close B:WORK0.TXT$",
                                              "rename B:WORK0.TXT$ B:WORK0.TXT", "write B:BOOL.QX0",
                                              "write B:ACCESS.QX0"}));
  const std::string history = b.dir.Read("B/BOOL.QX0");
  EXPECT_EQ(history[2], qx::kCmdVer);
  EXPECT_EQ(qx::GetLE16(reinterpret_cast<const uint8_t*>(history.data()) + 8), 5);
}

}  // namespace
}  // namespace qxtest
