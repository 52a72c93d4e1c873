/*
 * Writes a document's stored text into the work file and checks its bytes, its padding and what a
 * failure leaves behind. WriteOf first fetches the chain of document 5, since WriteWorkFile
 * continues from the record loaded there, and then returns the directory listing. The text is
 * written under a name ending in $ and takes its real name by a rename at the end, so the listing
 * shows whether the temporary file is gone.
 */
#include "export/work_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "documents/document_bench.h"
#include "documents/fetch_document.h"

namespace qxtest {
namespace {

const std::string kWork = "B/WORK0.TXT";

// Writes the work file of document 5 as the database holds it.
std::vector<std::string> WriteOf(DocumentBench& b) {
  qx::TextChain chain;
  EXPECT_TRUE(qx::FetchDocumentText(b.st, b.documents, 5, chain));
  qx::WriteWorkFile(b.st, b.documents, chain, "B:WORK0.TXT");
  return b.dir.Files();
}

TEST(WriteWorkFile, TheTextAsStoredIn128ByteRecordsFilledWith1A) {
  const std::string t300(300, 't');
  const std::string t256(256, 'u');
  struct Case {
    const char* name;
    std::string text, file;
  };
  // 300 bytes do not fit into one stored 256-byte record, so the output must run on across the
  // border between stored records.
  for (const Case& c :
       {Case{"300 bytes: 128, 128 and 44 with 84 bytes 0x1A", t300, t300 + EndMarks(84)},
        Case{"256 bytes: two records and no 0x1A", t256, t256},
        Case{"a short text", "TITEL\r\nText\r\n", "TITEL\r\nText\r\n" + EndMarks(115)}}) {
    SCOPED_TRACE(c.name);
    DatabaseOptions o;
    o.documents = {{5, c.text}};
    DocumentBench b(o);
    const std::vector<std::string> files = WriteOf(b);
    EXPECT_FALSE(b.st.fatalFlag);
    EXPECT_EQ(b.dir.Read(kWork), c.file);
    EXPECT_EQ(std::count(files.begin(), files.end(), "B/WORK0.TXT$"), 0) << "renamed into place";
  }
}

// A record whose text ends early with 0x1A gives only the bytes before it;
// the chain's next record goes on right behind them. The replacement text in
// TERM.QX0 is the one handed over.
TEST(WriteWorkFile, RecordsEndingEarlyAndTextsFromTerm) {
  DatabaseOptions o;
  o.replacements = {{5, "unused"}};
  // The records follow one another as 1, 3, 2, so MITTE, stored last, comes second. The texts have
  // 13, 7 and 9 bytes, together 29, and 99 marks fill the record.
  const std::string term = std::string(256, '\0') + TextRecord(1, 3, 5, "ERSTER TEIL\r\n") +
                           TextRecord(2, 0, 5, "ZWEITER\r\n") + TextRecord(2, 2, 5, "MITTE\r\n");
  DocumentBench b(o, {}, {{"B/TERM.QX0", term}});
  WriteOf(b);
  EXPECT_FALSE(b.st.fatalFlag);
  const std::string text = "ERSTER TEIL\r\nMITTE\r\nZWEITER\r\n";
  EXPECT_EQ(b.dir.Read(kWork), text + EndMarks(128 - text.size()));
}

TEST(WriteWorkFile, OnlyAWholeTextTakesTheWorkFilesName) {
  struct Case {
    const char* plan;
    std::string report;
  };
  const std::string openFailed =
      "Fehler beim \x99"
      "ffnen der Datei: B:WORK0.TXT 255\n";
  // The reports name WORK0.TXT even where the $ file failed, and a rename with status 5 still
  // reports 255. The failing read of DOC.QX0 must come after FetchDocumentText, which WriteOf
  // expects to succeed; the 300 bytes provide a further record for it.
  const std::vector<Case> cases = {
      {"fail create", openFailed},
      {"fail rename", openFailed},
      {"fail rename status 5", openFailed},
      {"fail write B:WORK0.TXT$ #2", "Schreib/Lesefehler auf Datei: B:WORK0.TXT 101\n"},
      {"fail read B:DOC.QX0 #2", "Schreib/Lesefehler auf Datei: B:DOC.QX0 100\n"},
      {"fail close B:WORK0.TXT$", "Fehler bei Dateiabschluss: B:WORK0.TXT 255\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    DatabaseOptions o;
    o.documents = {{5, std::string(300, 't')}};
    DocumentBench b(o, {""}, {{kWork, "ALT"}}, c.plan);
    const std::vector<std::string> files = WriteOf(b);
    EXPECT_TRUE(b.st.fatalFlag);
    EXPECT_EQ(b.console.Output(), c.report + kWait);
    // The earlier work file must survive each failure unchanged.
    EXPECT_EQ(b.dir.Read(kWork), "ALT");
    EXPECT_EQ(std::count(files.begin(), files.end(), "B/WORK0.TXT$"), 0);
  }
}

}  // namespace
}  // namespace qxtest
