#include "documents/returned_text.h"

#include <gtest/gtest.h>

#include "document_bench.h"

namespace qxtest {
namespace {

const std::string kWork = "B/WORK0.TXT";
const std::string kBlankRecords(5 * 256, '\0');

// Document 6 handed over through slot 0; DUMMY1.QX0 as start-up creates it.
struct ReturnBench : DocumentBench {
  explicit ReturnBench(const DatabaseOptions& o = Options(), const std::string& plan = "")
      : DocumentBench(o, {""}, {{"B/DUMMY1.QX0", kBlankRecords}}, plan) {
    qx::OpenExisting(st, documents.dummy1, "B:DUMMY1.QX0", 256);
  }
  static DatabaseOptions Options() {
    DatabaseOptions o;
    o.documents = {{5, "ERSTES\r\n"}, {6, "ZWEITES\r\n"}};
    o.slots[0] = {6, 0, 2};
    o.slots[2] = {9, 1, 3};
    return o;
  }
  void Store() {
    qx::StoreReturnedText(st, documents, 0, "B:WORK0.TXT");
    qx::CloseRecordFile(st, documents.term);
    qx::CloseRecordFile(st, documents.dummy1);
  }
};

// The change register after a return: one entry, the text's first and last
// TERM.QX0 record, slot 0 freed and the other slots as they were.
std::string AccessAfter(const DatabaseOptions& o, uint16_t last,
                        std::vector<AccessEntryBytes> entries) {
  DatabaseOptions after = o;
  after.slots[0].document = 0;
  after.extraEntries = std::move(entries);
  std::string access = AccessFile(after);
  PutLE16At(access, 2, last);
  return access;
}

TEST(StoreReturnedText, AppendsTheTextInRecordsOf247BytesAndCopiesTheLastToDummy1) {
  const std::string a247(247, 'a');
  struct Case {
    const char* name;
    std::string work;  // the work file as the hand-over program left it
    std::string text;  // what is stored
    size_t records;
  };
  const std::vector<Case> cases = {
      {"247 bytes: one record", a247, a247, 1},
      {"248 bytes: two records", a247 + "b", a247 + "b", 2},
      {"ends at its first 0x1A",
       "NEU\r\n\x1A"
       "ALT\r\n",
       "NEU\r\n", 1},
      {"128-byte records with their fill", "NEU\r\n" + std::string(123, '\x1A'), "NEU\r\n", 1},
      {"empty: one record of 0x1A", "", "", 1},
      {"three records", std::string(600, 'c'), std::string(600, 'c'), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReturnBench b;
    b.dir.Write(kWork, c.work);
    b.Store();
    EXPECT_FALSE(b.st.fatalFlag);
    EXPECT_EQ(b.Output(), "");
    std::string term(256, '\0');
    for (size_t i = 0; i < c.records; ++i) {
      const uint16_t next = i + 1 < c.records ? static_cast<uint16_t>(i + 2) : 0;
      term += TextRecord(static_cast<uint16_t>(i + 1), next, 6, c.text.substr(i * 247, 247));
    }
    EXPECT_EQ(b.dir.Read("B/TERM.QX0"), term);
    std::string dummy = kBlankRecords;
    dummy.replace(c.records * 256, 256, term.substr(c.records * 256, 256));
    EXPECT_EQ(b.dir.Read("B/DUMMY1.QX0"), dummy);
    EXPECT_EQ(b.Access(), AccessAfter(ReturnBench::Options(), static_cast<uint16_t>(c.records),
                                      {{6, 1, 'C', 'U'}}));
    EXPECT_FALSE(b.dir.Exists(kWork)) << "stored once";
  }
}

TEST(StoreReturnedText, GoesBehindTheLastTextAndTheEntryKeepsAddedDocumentsAdded) {
  struct Case {
    uint8_t old, stored;
  };
  for (const Case c :
       {Case{'A', 'A'}, Case{'I', 'A'}, Case{'C', 'C'}, Case{'D', 'C'}, Case{'X', 'C'}}) {
    SCOPED_TRACE(c.old);
    DatabaseOptions o = ReturnBench::Options();
    o.replacements = {{5, std::string(300, 'r')}};  // TERM.QX0 records 1 and 2
    o.extraEntries = {{6, 0, c.old, ' '}};
    ReturnBench b(o);
    const std::string before = b.dir.Read("B/TERM.QX0");
    b.dir.Write(kWork, "NEU\r\n");
    b.Store();
    EXPECT_EQ(b.dir.Read("B/TERM.QX0"), before + TextRecord(1, 0, 6, "NEU\r\n"));
    EXPECT_EQ(b.Access(), AccessAfter(o, 3, {{6, 3, c.stored, 'U'}}));
  }
}

// A missing work file leaves the slot occupied; an empty slot means the text
// was stored already. Either way nothing is written and nothing said.
TEST(StoreReturnedText, NothingToStore) {
  DatabaseOptions freed = ReturnBench::Options();
  freed.slots[0].document = 0;
  for (const bool slotFreed : {false, true}) {
    SCOPED_TRACE(slotFreed);
    const DatabaseOptions o = slotFreed ? freed : ReturnBench::Options();
    ReturnBench b(o);
    if (slotFreed) b.dir.Write(kWork, "NEU\r\n");
    const std::string access = b.Access();
    const std::string term = b.dir.Read("B/TERM.QX0");
    b.Store();
    EXPECT_FALSE(b.st.fatalFlag);
    EXPECT_EQ(b.Output(), "");
    EXPECT_EQ(b.Access(), access);
    EXPECT_EQ(b.dir.Read("B/TERM.QX0"), term);
    EXPECT_EQ(b.dir.Read("B/DUMMY1.QX0"), kBlankRecords);
    EXPECT_EQ(b.dir.Exists(kWork), slotFreed);
  }
}

TEST(StoreReturnedText, FailuresAreReportedAndKeepTheWorkFile) {
  struct Case {
    const char* plan;
    std::string report;
  };
  const std::vector<Case> cases = {
      // A failed read is no end of the text: nothing of it is stored.
      {"fail read B:WORK0.TXT #3", "Schreib/Lesefehler auf Datei: B:WORK0.TXT 100\n"},
      {"fail open B:WORK0.TXT",
       "Fehler beim \x99"
       "ffnen der Datei: B:WORK0.TXT 255\n"},
      {"fail write B:TERM.QX0", "Schreib/Lesefehler auf Datei: B:TERM.QX0 101\n"},
      {"fail write B:DUMMY1.QX0", "Schreib/Lesefehler auf Datei: B:DUMMY1.QX0 101\n"},
      {"fail write B:ACCESS.QX0", "Schreib/Lesefehler auf Datei: B:ACCESS.QX0 101\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    ReturnBench b(ReturnBench::Options(), c.plan);
    b.dir.Write(kWork, "NEU\r\n");
    const std::string access = b.Access();
    b.Store();
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(b.Output(), c.report + kWait);
    EXPECT_EQ(b.Access(), access);
    EXPECT_EQ(b.dir.Read(kWork), "NEU\r\n");
    // What the close of the run writes back: the document still handed over.
    EXPECT_EQ(qx::GetHandOverSlot(b.documents.accessHeader, 0).document, 6);
  }
}

TEST(StoreReturnedText, FailedRemovalOfTheStoredWorkFileIsReported) {
  ReturnBench b(ReturnBench::Options(), "fail remove");
  b.dir.Write(kWork, "NEU\r\n");
  b.Store();
  EXPECT_EQ(b.Output(), "Fehler bei Dateiabschluss: B:WORK0.TXT 255\n" + kWait);
  EXPECT_EQ(b.Access(), AccessAfter(ReturnBench::Options(), 1, {{6, 1, 'C', 'U'}}));
}

// TERM.QX0 holds no record behind 32767: a text that would need one is
// refused like a write past the end, before the register changes.
TEST(StoreReturnedText, NoRecordBehind32767) {
  for (const uint16_t lastTerm : {32766, 32767}) {
    SCOPED_TRACE(lastTerm);
    std::string access = AccessFile(ReturnBench::Options());
    PutLE16At(access, 2, lastTerm);
    ReturnBench b;
    b.dir.Write("B/ACCESS.QX0", access);
    b.dir.Write(kWork, std::string(lastTerm == 32766 ? 248 : 1, 'x'));
    b.Store();
    EXPECT_EQ(b.Output(), "Schreib/Lesefehler auf Datei: B:TERM.QX0   1\n" + kWait);
    EXPECT_EQ(b.Access(), access);
    EXPECT_TRUE(b.dir.Exists(kWork));
  }
}

}  // namespace
}  // namespace qxtest
