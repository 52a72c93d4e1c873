/*
 * Checks what ShowDocuments writes for a selection and for a numbered document, and when it stops.
 * Its result tells whether the command went through: a bad value makes it false, while a yes to
 * the paging question or a corrupt chain still gives true. A file error therefore shows in
 * fatalFlag and in the report, not in the result.
 */
#include "documents/document_display.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document_bench.h"

namespace qxtest {
namespace {

// Whether the command went through.
bool ShowDone(DocumentBench& b, uint8_t code, const std::string& value) {
  return qx::ShowDocuments(b.st, b.documents, b.history, b.cursor, b.system,
                           CommandOf(code, value));
}

// What the command wrote; it goes through.
std::string Show(DocumentBench& b, uint8_t code, const std::string& value = "") {
  EXPECT_TRUE(ShowDone(b, code, value));
  return b.Output();
}

// Dashes stand between a title and its text, equals signs between one document and the next.
const std::string kDashes = std::string(75, '-') + "\n";
const std::string kEquals = std::string(75, '=') + "\n";

DatabaseOptions ThreeDocuments() {
  DatabaseOptions o;
  o.documents = {{5, "FUENF\r\nf\r\n"}, {6, "SECHS\r\ns\r\n"}, {7, "SIEBEN\r\n"}};
  return o;
}

// The first document of ZEIGEN comes from the resume position, every later
// one from the cursor, which moves on from there.
TEST(ShowDocuments, ZeigenStartsAtTheResumePositionAndGoesOn) {
  DocumentBench b(ThreeDocuments());
  b.Select({5, 6, 7});
  // The offset counts bytes, two to a document number, so 2 points at document 6.
  qx::SetResumeOffset(b.history.control, 2);
  EXPECT_EQ(Show(b, qx::kCmdZeigen),
            "\n     6  SECHS\n" + kDashes + "s\n" + kEquals + "     7  SIEBEN\n" + kDashes);
  qx::SetResumeOffset(b.history.control, 0);
  EXPECT_EQ(Show(b, qx::kCmdTitel, "0"), "\n     5  FUENF\n     6  SECHS\n     7  SIEBEN\n");
}

TEST(ShowDocuments, BadTitelValueRefusesWithoutFurtherOutput) {
  DocumentBench b(ThreeDocuments());
  b.Select({5});
  EXPECT_FALSE(ShowDone(b, qx::kCmdTitel, "2X"));
  EXPECT_EQ(b.Output(), "Unbekannter Wert\n");
}

TEST(ShowDocuments, YesToThePagingQuestionEndsTheWholeCommand) {
  DatabaseOptions o = ThreeDocuments();
  std::string text = "LANG\r\n";
  for (int i = 1; i <= 30; ++i) text += "z" + std::to_string(i) + "\r\n";
  o.documents[0].text = text;
  DocumentBench b(o, {"J"});
  b.Select({5, 6, 7});
  const std::string shown = Show(b, qx::kCmdZeigen);
  std::string expected = "\n     5  LANG\n" + kDashes;
  for (int i = 1; i <= 20; ++i) expected += "z" + std::to_string(i) + "\n";
  EXPECT_EQ(shown, expected + "Genug gesehen? Antworten Sie dann mit J ");
  EXPECT_EQ(b.console.LinesLeft(), 0u);
}

// Text records that lead back into their own chain: one corruption report,
// and the display ends.
TEST(ShowDocuments, ChainRoundInCirclesIsCorruption) {
  // Five zero records come first so that the next one is record 5, where document 5 starts. It
  // leads to record 6, which leads back to 5.
  std::string doc(5 * 256, '\0');
  doc += TextRecord(1, 6, 5, "TITEL\r\n" + std::string(240, 'a'));
  doc += TextRecord(2, 5, 5, std::string(247, 'b'));
  for (const uint8_t code : {qx::kCmdZ, qx::kCmdTitel}) {
    SCOPED_TRACE(static_cast<int>(code));
    DocumentBench b(ThreeDocuments(), {""}, {{"B/DOC.QX0", doc}});
    b.Select({5});
    const std::string shown = Show(b, code, code == qx::kCmdZ ? "5" : "9");
    EXPECT_TRUE(b.st.fatalFlag);
    const std::string report = CorruptReport("B:DOC.QX0");
    // Ends the test before the subtractions below, which are unsigned and would wrap if the output
    // were shorter than the report.
    ASSERT_GE(shown.size(), report.size());
    EXPECT_EQ(shown.substr(shown.size() - report.size()), report);
    const std::string text = shown.substr(0, shown.size() - report.size());
    EXPECT_EQ(std::count(text.begin(), text.end(), 'b'), 247) << "the second record once";
  }
}

TEST(ShowDocuments, FailedReadOfALaterRecordEndsTheDisplayAtTheReport) {
  DatabaseOptions o = ThreeDocuments();
  // The title line takes 6 of the first record's 247 bytes, so 241 x are shown before the second
  // read is needed and fails.
  o.documents[0].text = "LANG\r\n" + std::string(250, 'x') + "\r\n";
  DocumentBench b(o, {""}, {}, "fail read B:DOC.QX0 #2");
  const std::string shown = Show(b, qx::kCmdZ, "5");
  EXPECT_EQ(shown, "\n     5  LANG\n" + kDashes + std::string(241, 'x') +
                       "Schreib/Lesefehler auf Datei: B:DOC.QX0 100\n" + kWait);
  EXPECT_TRUE(b.st.fatalFlag);
}

// The skipped characters are taken untranslated, across records, and may run
// past the text's end.
TEST(ShowDocuments, TitleSkipCountAcrossRecordsAndPastTheEnd) {
  struct Case {
    uint16_t skip;
    std::string shown;
  };
  // The text is 250 + 7 + 6 = 263 bytes long. Skipping 252 also drops TI from the title; from 263
  // on nothing is left, and the number is shown with neither title nor dashes.
  const std::string text = std::string(250, 'a') + "TITEL\r\ntext\r\n";
  for (const Case& c :
       {Case{250, "TITEL\n" + kDashes + "text\n"}, Case{252, "TEL\n" + kDashes + "text\n"},
        Case{263, "\n"}, Case{264, "\n"}, Case{600, "\n"}, Case{65535, "\n"}}) {
    SCOPED_TRACE(c.skip);
    DatabaseOptions o;
    o.documents = {{5, text}};
    o.system.titleSkipCount = c.skip;
    DocumentBench b(o);
    EXPECT_EQ(Show(b, qx::kCmdZ, "5"), "\n     5  " + c.shown);
  }
}

}  // namespace
}  // namespace qxtest
