// Black-box dialogues of löschen and l: whole runs on crafted databases whose
// selection is carried over from a run that ended with "ver"; the change
// register ACCESS.QX0 is compared byte by byte where the deletion defines it.
#include <gtest/gtest.h>

#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string& kAsk = kDeletionQuestion;
const std::string& kNotDone = kDeletionNotDoneLine;

std::string Deleted(int document) {
  return "Dokument " + std::to_string(document) + " gel\x94scht\n";
}

// Documents 5 to 9; entries for 5 to 8 with the given statuses.
DatabaseOptions Register(const std::string& statuses = "AICD") {
  DatabaseOptions o;
  o.system.keepLowerCase = true;
  o.documents.clear();
  for (uint16_t d = 5; d <= 9; ++d) o.documents.push_back({d, "DOK " + std::to_string(d) + "\r\n"});
  for (size_t i = 0; i < statuses.size(); ++i) {
    o.extraEntries.push_back(
        {static_cast<uint16_t>(5 + i), 0, static_cast<uint8_t>(statuses[i]), ' '});
  }
  return o;
}

Files WithSelection(const DatabaseOptions& o, const std::vector<uint16_t>& documents) {
  Files files = MinimalDatabase(o);
  files["B/BOOL.QX0"] = CarriedHistory({{1, "DOK", documents}});
  return files;
}

std::string After(const TranscriptResult& r) {
  const std::string started = Utf8(kBanner + kHelp);
  EXPECT_EQ(r.output.substr(0, started.size()), started);
  return r.output.substr(std::min(started.size(), r.output.size()));
}

// An entry's eight bytes: document, replacement record, sequence, status, mark.
std::string Entry(uint16_t document, uint16_t sequence, char status, char mark = 'U') {
  return LE16(document) + LE16(0) + LE16(sequence) + status + mark;
}

// The header with its entry count, and the entries up to that count, which is
// what a deletion defines of the register.
void ExpectRegister(const TranscriptResult& r, const std::string& header,
                    const std::vector<std::string>& entries) {
  const std::string access = r.File("B/ACCESS.QX0");
  ASSERT_GE(access.size(), 512 + 8 * entries.size());
  std::string expectedHeader = header.substr(0, 512);
  PutLE16At(expectedHeader, 0, static_cast<uint16_t>(entries.size()));
  EXPECT_TRUE(SameText(expectedHeader, access.substr(0, 512)));
  for (size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(access.substr(512 + 8 * k, 8), entries[k]) << "entry " << k + 1;
  }
}

TEST(DeletionDialogue, AnythingButYesLeavesTheRegisterAsItWas) {
  for (const char* typed : {"löschen", "löschen 6", "lö 6"}) {
    for (const char* answer : {"N", "", "nein", "ja", "X J"}) {
      SCOPED_TRACE(std::string(typed) + " / " + answer);
      const Files files = WithSelection(Register(), {5, 6, 7, 8, 9});
      const TranscriptResult r = RunTranscript(files, std::string(typed) + "\n" + answer + "\n");
      EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + kNotDone + kPrompt), After(r)));
      ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
      EXPECT_EQ(r.exitStatus, 0);
    }
  }
}

// "A" becomes "I"; "I", "C", "D" and a document without an entry become
// "D", the new entry counted behind the others.
TEST(DeletionDialogue, SelectionGoesThroughTheStatusTransitions) {
  const Files files = WithSelection(Register(), {5, 6, 7, 8, 9});
  const TranscriptResult r = RunTranscript(files, "löschen\nJA\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + Deleted(5) + Deleted(6) + Deleted(7) + Deleted(8) +
                            Deleted(9) + kPrompt),
                       After(r)));
  ExpectRegister(
      r, files.at("B/ACCESS.QX0"),
      {Entry(5, 1, 'I'), Entry(6, 2, 'D'), Entry(7, 3, 'D'), Entry(8, 4, 'D'), Entry(9, 5, 'D')});
  EXPECT_EQ(r.exitStatus, 0);
}

TEST(DeletionDialogue, DeletingTwiceCountsTheNewEntryOnce) {
  const Files files = WithSelection(Register(""), {5});
  const TranscriptResult r = RunTranscript(files, "löschen 9\nJ\nlöschen 9\nJ\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + Deleted(9) + kPrompt + kAsk + Deleted(9) + kPrompt),
                       After(r)));
  ExpectRegister(r, files.at("B/ACCESS.QX0"), {Entry(9, 1, 'D')});
}

// With 64 entries the new one is the first of record 2.
TEST(DeletionDialogue, NewEntryBehindAFullRecordStartsTheNext) {
  DatabaseOptions o = Register("");
  std::vector<std::string> entries;
  for (uint16_t k = 1; k <= 64; ++k) {
    o.extraEntries.push_back({static_cast<uint16_t>(1000 + k), 0, 'C', 'U'});
    entries.push_back(Entry(static_cast<uint16_t>(1000 + k), k, 'C'));
  }
  const Files files = WithSelection(o, {5});
  ASSERT_EQ(files.at("B/ACCESS.QX0").size(), 1024u);
  const TranscriptResult r = RunTranscript(files, "löschen 7\nJ\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + Deleted(7) + kPrompt), After(r)));
  entries.push_back(Entry(7, 65, 'D'));
  ExpectRegister(r, files.at("B/ACCESS.QX0"), entries);
  EXPECT_EQ(r.File("B/ACCESS.QX0").size(), 1536u);
}

TEST(DeletionDialogue, NumberedDocumentIsCheckedAfterTheQuestion) {
  struct Case {
    const char* typed;
    std::string shown;
  };
  for (const Case& c :
       {Case{"löschen 3", "Dokument nicht gefunden\n"}, Case{"lö 10", "Dokument nicht gefunden\n"},
        Case{"löschen X", "Unbekannter Wert\nDokument nicht gefunden\n"}}) {
    SCOPED_TRACE(c.typed);
    // No selection needed for a numbered document.
    const Files files = MinimalDatabase(Register());
    const TranscriptResult r = RunTranscript(files, std::string(c.typed) + "\nJ\n");
    EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + c.shown + kPrompt), After(r)));
    ExpectFileBytes(r, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
  }
}

TEST(DeletionDialogue, ThreeHundredDocumentsInAscendingOrder) {
  DatabaseOptions o = Register("");
  o.documents.clear();
  std::vector<uint16_t> selection;
  std::string lines;
  std::vector<std::string> entries;
  for (uint16_t d = 5; d < 305; ++d) {
    o.documents.push_back({d, "D\r\n"});
    selection.push_back(d);
    lines += Deleted(d);
    entries.push_back(Entry(d, static_cast<uint16_t>(d - 4), 'D'));
  }
  const Files files = WithSelection(o, selection);
  ASSERT_EQ(files.at("B/BOOL.QX0").size(), 3 * 512u) << "two list records";
  const TranscriptResult r = RunTranscript(files, "löschen\nJ\n");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + lines + kPrompt), After(r)));
  ExpectRegister(r, files.at("B/ACCESS.QX0"), entries);
}

// The third document's entry cannot be written: the two before it stay
// deleted, nothing after it changes, and the run ends with exit status 1.
TEST(DeletionDialogue, WriteFailureHalfWayEndsTheRun) {
  const Files files = WithSelection(Register(""), {5, 6, 7, 8, 9});
  const TranscriptResult r = RunTranscript(files, "löschen\nJ\n\n", "fail write B:ACCESS.QX0 #5");
  EXPECT_TRUE(SameText(Utf8(kPrompt + kAsk + Deleted(5) + Deleted(6) +
                            "Schreib/Lesefehler auf Datei: B:ACCESS.QX0 101\n" + kWait),
                       After(r)));
  EXPECT_EQ(r.exitStatus, 1);
  ExpectRegister(r, files.at("B/ACCESS.QX0"), {Entry(5, 1, 'D'), Entry(6, 2, 'D')});
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
}

}  // namespace
}  // namespace qxtest
