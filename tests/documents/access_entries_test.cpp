/*
 * Checks how access entries are found, added and rewritten in ACCESS.QX0, and how deletion and
 * return change a status. Most tests fill a DocumentBench with a chosen number of entries, let
 * FindAccessEntry work out a place, hand that place to WriteAccessEntry and compare the file's
 * bytes before and after. In that file record 0 is the header, and each later record of 512 bytes
 * holds 64 entries of 8 bytes.
 */
#include "documents/access_entries.h"

#include <gtest/gtest.h>

#include "document_bench.h"
#include "documents/access_register.h"
#include "documents/status_transitions.h"

namespace qxtest {
namespace {

// Entries for documents 100, 101, ... with the given statuses cycling.
DatabaseOptions WithEntries(size_t count) {
  DatabaseOptions o;
  for (size_t k = 0; k < count; ++k) {
    // The replacement record repeats every 3 entries and the status every 4, so a pair recurs only
    // after 12 and a lookup that lands on a neighbouring slot is noticed.
    o.extraEntries.push_back({static_cast<uint16_t>(100 + k), static_cast<uint16_t>(k % 3),
                              static_cast<uint8_t>("ACDI"[k % 4]), 'U'});
  }
  return o;
}

// Records count from 0, the header, but slots from 1: record 1, slot 2 is the entry at byte 520.
qx::AccessEntry EntryInFile(const std::string& access, size_t record, size_t slot) {
  return qx::GetAccessEntry(reinterpret_cast<const uint8_t*>(access.data()) + record * 512, slot);
}

TEST(FindAccessEntry, FindsAnEntryInTheRecordAndSlotOfItsNumber) {
  DocumentBench b(WithEntries(130));
  struct Case {
    size_t k;  // entry number, from 1
    uint16_t record, slot;
  };
  // Entry k lies in record (k - 1) / 64 + 1, slot (k - 1) % 64 + 1. The cases sit on both sides of
  // a record boundary: 64 is the last slot of record 1, 65 the first of record 2.
  for (const Case c : {Case{1, 1, 1}, Case{64, 1, 64}, Case{65, 2, 1}, Case{130, 3, 2}}) {
    SCOPED_TRACE(c.k);
    qx::AccessEntryPlace place;
    ASSERT_TRUE(
        qx::FindAccessEntry(b.st, b.documents, static_cast<uint16_t>(100 + c.k - 1), place));
    EXPECT_EQ(place.record, c.record);
    EXPECT_EQ(place.slot, c.slot);
    EXPECT_EQ(place.replacementRecord, (c.k - 1) % 3);
    EXPECT_EQ(place.status, "ACDI"[(c.k - 1) % 4]);
    EXPECT_FALSE(place.isNew);
  }
}

// A new entry is entry entryCount + 1, in slot 1 of the next record when the
// count is a multiple of 64; writing it counts it and writes the header.
TEST(FindAccessEntry, NewEntryGoesBehindTheLastAndIsCountedWhenWritten) {
  struct Case {
    size_t count;
    uint16_t record, slot;
  };
  for (const Case c : {Case{0, 1, 1}, Case{5, 1, 6}, Case{63, 1, 64}, Case{64, 2, 1},
                       Case{65, 2, 2}, Case{128, 3, 1}}) {
    SCOPED_TRACE(c.count);
    DocumentBench b(WithEntries(c.count));
    const std::string before = b.Access();
    qx::AccessEntryPlace place;
    // The prepared entries start at document 100, so 7 is sure to have none.
    ASSERT_TRUE(qx::FindAccessEntry(b.st, b.documents, 7, place));
    EXPECT_EQ(place.record, c.record);
    EXPECT_EQ(place.slot, c.slot);
    EXPECT_TRUE(place.isNew);
    EXPECT_EQ(place.status, qx::kStatusNone);
    ASSERT_TRUE(qx::WriteAccessEntry(b.st, b.documents, 'D', place));

    const std::string after = b.Access();
    // The file must hold the new entry's whole record, or the reads below would go past its end:
    // with 64 entries before, record 2 needs at least 1536 bytes.
    ASSERT_GE(after.size(), (c.record + 1) * 512u);
    // The count is the header's first word; the 510 bytes behind it must stay as they were.
    EXPECT_EQ(qx::GetLE16(reinterpret_cast<const uint8_t*>(after.data())), c.count + 1);
    EXPECT_EQ(after.substr(2, 510), before.substr(2, 510)) << "the rest of the header";
    for (size_t k = 1; k <= c.count; ++k) {
      EXPECT_EQ(after.substr(512 + (k - 1) * 8, 8), before.substr(512 + (k - 1) * 8, 8)) << k;
    }
    const qx::AccessEntry e = EntryInFile(after, c.record, c.slot);
    EXPECT_EQ(e.document, 7);
    EXPECT_EQ(e.replacementRecord, 0);
    // A new entry's sequence is its own entry number, equal to the count after the write.
    EXPECT_EQ(e.sequence, c.count + 1);
    EXPECT_EQ(e.status, 'D');
    EXPECT_EQ(e.mark, 'U');
  }
}

TEST(WriteAccessEntry, AnExistingEntryKeepsTheCountWhateverItsSequenceSays) {
  DatabaseOptions o = WithEntries(3);
  // A blank mark beforehand makes the "U" checked below proof that the write set it.
  o.extraEntries[1].mark = ' ';
  std::string access = AccessFile(o);
  // Entry 2 starts at byte 520 and its sequence 4 bytes further on. The value 999 matches neither
  // its position nor the count, so a count taken from it would show.
  PutLE16At(access, 512 + 8 + 4, 999);  // entry 2's sequence
  DocumentBench b(o, {}, {{"B/ACCESS.QX0", access}});
  qx::AccessEntryPlace place;
  ASSERT_TRUE(qx::FindAccessEntry(b.st, b.documents, 101, place));
  ASSERT_TRUE(qx::WriteAccessEntry(b.st, b.documents, 'I', place));
  const std::string after = b.Access();
  EXPECT_EQ(qx::GetLE16(reinterpret_cast<const uint8_t*>(after.data())), 3);
  const qx::AccessEntry e = EntryInFile(after, 1, 2);
  EXPECT_EQ(e.status, 'I');
  EXPECT_EQ(e.mark, 'U');
  EXPECT_EQ(e.sequence, 999);
  // Everything from entry 3 on is untouched.
  EXPECT_EQ(after.substr(512 + 16), access.substr(512 + 16));
}

// The count says there are entries in records the file does not hold.
TEST(FindAccessEntry, CountRunningPastTheFileIsCorruption) {
  for (const uint16_t count : {1, 65, 4000}) {
    SCOPED_TRACE(count);
    // For count 1 the file has no entries; otherwise its 64 entries fill record 1 exactly, so a
    // count of 65 already points into a record that is not there.
    DocumentBench b(WithEntries(count == 1 ? 0 : 64), {""});
    // Only the header in memory is changed, which makes it disagree with the file.
    qx::SetEntryCount(b.documents.accessHeader, count);
    qx::AccessEntryPlace place;
    EXPECT_FALSE(qx::FindAccessEntry(b.st, b.documents, 7, place));
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(b.Output(), CorruptReport("B:ACCESS.QX0"));
  }
}

TEST(WriteAccessEntry, FailedEntryWriteLeavesTheHeaderUnwritten) {
  DocumentBench b(WithEntries(2), {""}, {}, "fail write B:ACCESS.QX0");
  const std::string before = b.Access();
  qx::AccessEntryPlace place;
  ASSERT_TRUE(qx::FindAccessEntry(b.st, b.documents, 7, place));
  EXPECT_FALSE(qx::WriteAccessEntry(b.st, b.documents, 'D', place));
  EXPECT_TRUE(b.st.fatalFlag);
  EXPECT_EQ(b.Access(), before);
  EXPECT_EQ(qx::GetEntryCount(b.documents.accessHeader), 2);
  // The failed entry write is the last operation logged, so no header write was even tried. The
  // count in memory also stays at 2.
  EXPECT_EQ(b.Operations().back(), "write B:ACCESS.QX0");
}

TEST(StatusTransitions, DeletionAndReturnedText) {
  struct Case {
    uint8_t old, afterDeletion, afterReturn;
  };
  for (const Case c : {Case{'A', 'I', 'A'}, Case{'I', 'D', 'A'}, Case{'C', 'D', 'C'},
                       Case{'D', 'D', 'C'}, Case{'X', 'D', 'C'}, Case{qx::kStatusNone, 'D', 'C'}}) {
    SCOPED_TRACE(c.old);
    EXPECT_EQ(qx::StatusAfterDeletion(c.old), c.afterDeletion);
    EXPECT_EQ(qx::StatusAfterReturn(c.old), c.afterReturn);
  }
}

}  // namespace
}  // namespace qxtest
