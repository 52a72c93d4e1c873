/*
 * Checks deletion at two levels: MarkDeleted for one document, and DeleteDocuments for a whole
 * selection or a number typed with the command. DeleteDocuments asks its question first and then
 * records the deletions in ACCESS.QX0. The tests compare that file's bytes with the expected
 * header and entry, since a deletion has to leave the other header fields alone.
 */
#include "documents/document_deletion.h"

#include <gtest/gtest.h>

#include "document_bench.h"
#include "documents/access_register.h"

namespace qxtest {
namespace {

DatabaseOptions ThreeDocuments() {
  DatabaseOptions o;
  o.documents = {{5, "FUENF\r\n"}, {6, "SECHS\r\n"}, {7, "SIEBEN\r\n"}};
  return o;
}

std::string Delete(DocumentBench& b, uint8_t code, const std::string& value = "") {
  qx::DeleteDocuments(b.st, b.documents, b.history, b.cursor, b.system, CommandOf(code, value));
  return b.Output();
}

const std::string& kAsk = kDeletionQuestion;

// Another program may have changed the header since it was read: each
// deletion starts from the header on disk.
TEST(MarkDeleted, StartsFromTheHeaderOnDisk) {
  DocumentBench b(ThreeDocuments());
  // The bench has already read the header into memory, so these edits exist in the file alone;
  // writing the old copy back would lose them.
  std::string access = b.Access();
  PutLE16At(access, 2, 77);  // lastTermRecord
  PutLE16At(access, 12, 6);  // slot 0 holds document 6
  access[100] = '\x5A';      // a byte this program never reads
  b.dir.Write("B/ACCESS.QX0", access);
  ASSERT_TRUE(qx::MarkDeleted(b.st, b.documents, 7));
  EXPECT_EQ(b.Output(), "Dokument 7 gel\x94scht\n");
  const std::string after = b.Access();
  std::string expected = access.substr(0, 512);
  // The first word becomes 1 with the new entry; the rest of the 512 bytes has to stay as edited
  // above.
  PutLE16At(expected, 0, 1);
  EXPECT_EQ(after.substr(0, 512), expected);
  EXPECT_EQ(after.substr(512, 8), std::string("\x07\0\0\0\x01\0DU", 8));
}

TEST(DeleteDocuments, FailedWriteHalfWayStopsTheChanges) {
  // Document 5 uses up the first two writes to ACCESS.QX0, so the third falls in the deletion of
  // document 6. J answers the question, the empty line the wait after the report.
  DocumentBench b(ThreeDocuments(), {"J", ""}, {}, "fail write B:ACCESS.QX0 #3");
  b.Select({5, 6, 7});
  EXPECT_EQ(Delete(b, qx::kCmdLoeschen), kAsk + "Dokument 5 gel\x94scht\n" +
                                             "Schreib/Lesefehler auf Datei: B:ACCESS.QX0 101\n" +
                                             kWait);
  EXPECT_TRUE(b.st.fatalFlag);
  const std::vector<std::string> ops = b.Operations();
  EXPECT_EQ(ops.back(), "write B:ACCESS.QX0") << "nothing after the failed write";
  const std::string after = b.Access();
  EXPECT_EQ(qx::GetLE16(reinterpret_cast<const uint8_t*>(after.data())), 1);
  EXPECT_EQ(after.substr(512, 8), std::string("\x05\0\0\0\x01\0DU", 8));
}

TEST(DeleteDocuments, NumberedDocumentIsCheckedAfterTheQuestion) {
  struct Case {
    std::string value;
    std::string shown;
  };
  // The value is looked at after the answer J, so even 3 and X get the question first, and both
  // leave ACCESS.QX0 byte for byte as it was.
  for (const Case& c : {Case{"3", "Dokument nicht gefunden\n"},
                        Case{"X", "Unbekannter Wert\nDokument nicht gefunden\n"},
                        Case{"6", "Dokument 6 gel\x94scht\n"}}) {
    SCOPED_TRACE(c.value);
    DocumentBench b(ThreeDocuments(), {"J"});
    const std::string before = b.Access();
    EXPECT_EQ(Delete(b, qx::kCmdL, c.value), kAsk + c.shown);
    EXPECT_EQ(b.Access() == before, c.value != "6");
  }
}

}  // namespace
}  // namespace qxtest
