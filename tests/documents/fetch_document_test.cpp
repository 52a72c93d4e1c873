/*
 * Checks how FetchDocument picks a document and finds the start of its text. The number comes from
 * the typed value, the resume position or the cursor, depending on the command code; the change
 * register then decides between TERM.QX0 and DOC.QX0. On success the chain holds the first record
 * of the text. On failure the not-found message is written, after any more specific one.
 */
#include "documents/fetch_document.h"

#include <gtest/gtest.h>

#include "document_bench.h"
#include "documents/status_transitions.h"

namespace qxtest {
namespace {

// Documents 5 (two records, the second at record 7), 6 and 8; a replacement
// text for 6 (TERM.QX0 record 1) and for 8 (record 2, whose entry says
// deleted); highestDocument 8.
DatabaseOptions Database() {
  DatabaseOptions o;
  // The 252 bytes of document 5 are five more than one record holds, which is why it needs a
  // second.
  o.documents = {{5, std::string(250, 'f') + "\r\n"}, {6, "SECHS\r\n"}, {8, "ACHT\r\n"}};
  o.replacements = {{6, "NEU SECHS\r\n"}};
  o.highestDocument = 8;
  return o;
}

std::string Text(const qx::TextChain& chain) {
  const uint8_t* t = qx::TextBytes(chain.record.data());
  return std::string(t, t + 5);
}

struct Fetched {
  bool ok = false;
  uint16_t document = 0;
  qx::TextChain chain;
  std::string output;
};

Fetched Fetch(DocumentBench& b, uint8_t code, const std::string& value) {
  Fetched f;
  f.ok = qx::FetchDocument(b.st, b.documents, b.history, b.cursor, CommandOf(code, value), f.chain);
  // Read after the call, so the tests also see the number that a refused fetch leaves in the
  // cursor, such as 4 for a document that does not exist.
  f.document = b.cursor.document;
  f.output = b.Output();
  return f;
}

TEST(FetchDocument, NumberedDocumentFromTheValue) {
  struct Case {
    std::string value;
    bool ok;
    uint16_t document;
    std::string text;  // first bytes of the first record's text
  };
  // Record 7 exists in DOC.QX0 but continues document 5, so it must not be fetched as a document
  // of its own. 32759 still passes as a number, while 32760 in the next test does not.
  const std::vector<Case> cases = {
      {"5", true, 5, "fffff"},  {"0005", true, 5, "fffff"}, {"6", true, 6, "NEU S"},
      {"8", true, 8, "ACHT\r"}, {"4", false, 4, ""},        {"0", false, 0, ""},
      {"", false, 0, ""},       {"9", false, 9, ""},        {"32759", false, 32759, ""},
      {"7", false, 7, ""},  // the second record of document 5
  };
  for (const uint8_t code : {qx::kCmdV, qx::kCmdZ, qx::kCmdL, qx::kCmdS}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(code) + " " + c.value);
      DocumentBench b(Database());
      const Fetched f = Fetch(b, code, c.value);
      EXPECT_EQ(f.ok, c.ok);
      EXPECT_EQ(f.document, c.document);
      EXPECT_EQ(f.output, c.ok ? "" : "Dokument nicht gefunden\n");
      if (c.ok) {
        EXPECT_EQ(Text(f.chain), c.text);
      }
      EXPECT_FALSE(b.st.fatalFlag);
    }
  }
}

TEST(FetchDocument, ValueThatIsNoNumberIsNoDocument) {
  for (const char* value : {"12A", "Z", "32760"}) {
    SCOPED_TRACE(value);
    DocumentBench b(Database());
    const Fetched f = Fetch(b, qx::kCmdZ, value);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.output, "Unbekannter Wert\nDokument nicht gefunden\n");
  }
}

// The change register decides the file: a replacement record means TERM.QX0,
// whatever the entry's status.
TEST(FetchDocument, ReplacementTextComesFromTermEvenWhenDeleted) {
  for (const uint8_t status : {'C', 'D', 'A', 'I'}) {
    SCOPED_TRACE(status);
    DatabaseOptions o = Database();
    // The second replacement becomes TERM.QX0 record 2, the record named by the entry below.
    o.replacements.push_back({8, "NEU ACHT\r\n"});
    o.extraEntries = {{8, 2, status, 'U'}};
    DocumentBench b(o);
    const Fetched f = Fetch(b, qx::kCmdZ, "8");
    ASSERT_TRUE(f.ok);
    EXPECT_FALSE(f.chain.fromDocFile);
    EXPECT_EQ(f.chain.recordNumber, 2);
    EXPECT_EQ(Text(f.chain), "NEU A");
  }
  // Without a replacement the same number leads to DOC.QX0, where document 8 starts at record 8.
  DocumentBench b(Database());
  const Fetched f = Fetch(b, qx::kCmdZ, "8");
  EXPECT_TRUE(f.chain.fromDocFile);
  EXPECT_EQ(f.chain.recordNumber, 8);
}

// ver and ZEIGEN without a number start at the resume position; every other
// code takes the cursor's document as it stands.
TEST(FetchDocument, SelectionCodesTakeTheResumePositionOrTheCursor) {
  for (const uint8_t code :
       {qx::kCmdVer, qx::kCmdZeigen, qx::kCmdTitel, qx::kCmdAbsp, qx::kCmdLoeschen}) {
    SCOPED_TRACE(static_cast<int>(code));
    DocumentBench b(Database());
    b.Select({5, 6, 8});
    // Offset 2 is the second document, 6, while the cursor is put on 8, so the result tells which
    // source was used. The value 5 passed below must have no effect for these codes.
    qx::SetResumeOffset(b.history.control, 2);
    b.cursor.document = 8;
    const Fetched f = Fetch(b, code, "5");
    const bool resumes = code == qx::kCmdVer || code == qx::kCmdZeigen;
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.document, resumes ? 6 : 8);
    EXPECT_EQ(Text(f.chain), resumes ? "NEU S" : "ACHT\r");
  }
}

TEST(FetchDocument, ResumePositionBehindTheSelection) {
  for (const uint8_t code : {qx::kCmdVer, qx::kCmdZeigen}) {
    DocumentBench b(Database());
    b.Select({5, 6, 8});
    // Three documents of two bytes each make 6, the first offset behind the selection. ver puts
    // its own message before the common one.
    qx::SetResumeOffset(b.history.control, 6);
    const Fetched f = Fetch(b, code, "");
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.output,
              std::string(code == qx::kCmdVer ? "Keine Dokumente mehr. Das letzte wurde angezeigt\n"
                                              : "") +
                  "Dokument nicht gefunden\n");
  }
}

TEST(FetchDocument, FailedReadIsReportedAndTheDocumentNotFound) {
  // The header of ACCESS.QX0 is its first read.
  for (const std::string file : {"B:DOC.QX0", "B:ACCESS.QX0"}) {
    SCOPED_TRACE(file);
    DatabaseOptions o = Database();
    // The entry is for document 9, so document 5 has no replacement and its text is looked for in
    // DOC.QX0.
    o.extraEntries = {{9, 0, 'C', 'U'}};
    // The bench's opening has used read #1 of ACCESS.QX0, so #2 falls within the fetch; DOC.QX0 is
    // merely opened there, so its #1 does.
    DocumentBench b(o, {""}, {}, "fail read " + file + (file == "B:DOC.QX0" ? " #1" : " #2"));
    const Fetched f = Fetch(b, qx::kCmdZ, "5");
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(f.output, "Schreib/Lesefehler auf Datei: " + file + " 100\n" + kWait +
                            "Dokument nicht gefunden\n");
  }
}

}  // namespace
}  // namespace qxtest
