// Searches and listings on corrupt files: whatever an index block or a
// stored selection holds, the run reports it like a failed read of its file
// (status 30 for a structure the format rules out, 1 for a block behind the
// file's end), ends with exit status 1 and sends the user back to the menu;
// it never crashes or hangs, also under the sanitizers.
#include <gtest/gtest.h>

#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

// Builds index and history files byte by byte, damages one place in them and checks that the run
// ends with the right report. Small helpers put entries together into blocks, and a block's
// position in the joined string is its number, so the root is block 0. Each row of a table pairs
// such files with command lines and the reply expected to the last one, and ExpectEndedByTheReport
// runs the row and checks how the run ended. The closing test merges a sound selection, which
// shows that the hand-made history file is not itself the cause of the reports.
std::string Entry(const std::string& key, uint16_t child) {
  return std::string(1, static_cast<char>(key.size())) + key + BE16(child);
}
// The first argument of IndexBlock is 0 for the root and for the empty end block, 1 for a block
// between root and leaves, and 2 for a leaf.
std::string Root(const std::string& entries) { return IndexBlock(0, entries); }
std::string Leaf(const std::string& entries) { return IndexBlock(2, entries); }
// A keyword entry with its list length and data as they stand.
std::string Raw(const std::string& key, uint8_t kind, uint16_t mark, uint16_t listLength,
                const std::string& data) {
  // The list length is written as given and not taken from the data, so the two can disagree:
  // Raw("HUTE", 0, 0, 40, BE16(5)) claims 40 bytes and carries 2. A mark of 1 says that the list
  // goes on in the block that follows.
  return std::string(1, static_cast<char>(key.size())) + key + static_cast<char>(kind) + BE16(1) +
         BE16(mark) + BE16(listLength) + data;
}
std::string Used(std::string block, uint16_t used) {
  // Only the length field in the block's head changes, and the entries stay as they were. This
  // field is little-endian, while the numbers inside the entries are big-endian.
  PutLE16At(block, 2, used);
  return block;
}
// INDEX reads on from leaf to leaf until it meets this block. Without it the listing runs into the
// end of the file and reports status 1.
const std::string kEnd = IndexBlock(0, "");
// The single entry leads to block 1, so the leaf under test has to come directly behind the root.
const std::string kRoot = Root(Entry("HAUS", 1));
const std::string kHaus = KeywordEntryBytes({"HAUS", 0, {5, 6}});
const std::string kHausHit = "   HAUS (2)";
const std::string kIndexCorrupt = ReadFailed("INV.QX0", 30);
const std::string kIndexCutShort = ReadFailed("INV.QX0", 1);
const std::string kHistoryCorrupt = ReadFailed("BOOL.QX0", 30);
const std::string kNoMainSynonym = "Programmfehler. Kein Haupt-Synonym\n";

struct Case {
  const char* name;
  Files files;
  std::vector<std::string> lines;
  std::string reply;  // of the last line, after which the run ends
};

// Runs one row and checks the last reply, the exit status and the files left. A failed ASSERT
// returns from this function alone, so the caller's loop still goes on to the next row.
void ExpectEndedByTheReport(const Case& c) {
  SCOPED_TRACE(c.name);
  const SearchDialogue d = RunSearchDialogue(c.files, c.lines);
  EXPECT_FALSE(d.run.timedOut);
  // A run that survives its last line gives one reply more than there are lines, so this count
  // also shows that the run ended there. It guards the call of back() below as well.
  ASSERT_EQ(d.replies.size(), c.lines.size()) << d.run.output << d.run.errorOutput;
  EXPECT_EQ(d.replies.back(), c.reply);
  EXPECT_EQ(d.run.exitStatus, 1) << d.run.errorOutput;
  EXPECT_EQ(d.run.File("QX1.BAT"), "QXMENY\r\nQX0\r\n");
  EXPECT_FALSE(d.run.Exists("B/BOOL.QX0"));
  // The damaged index must come out byte for byte as it went in.
  EXPECT_EQ(d.run.File("B/INV.QX0"), c.files.at("B/INV.QX0"));
}

Files Index(const std::string& inv) { return CraftedDatabase(inv); }

TEST(SearchCorruption, ACorruptIndexEndsTheRunLikeAFailedRead) {
  // This file has three blocks, so child 32768 lies behind its end too. Still status 30 is
  // expected, because the number itself is ruled out, while child 50 in a later row gives status
  // 1.
  const std::string bigChild = Root(Entry("HAUS", 32768)) + Leaf(kHaus) + kEnd;
  // The root leads to block 1, block 1 to block 2, and block 2 back to block 1. A descent that did
  // not notice this would never reach a leaf.
  const std::string circle = Root(Entry("HAUS", 1)) + IndexBlock(1, Entry("HAUS", 2)) +
                             IndexBlock(1, Entry("HAUS", 1)) + kEnd;
  // The text before the report shows how far the command got. Used length 501 spoils the block
  // before any key is read, so no hit appears, while a bad entry behind HAUS leaves the hit line
  // standing. Hits shown before the failure are still given up, hence kNothingFound at the end.
  // INDEX selects nothing and ends with the report alone. Where a row has two commands, only the
  // second reply is compared.
  const Case cases[] = {
      {"leaf used length 501",
       Index(kRoot + Used(Leaf(kHaus), 501) + kEnd),
       {"FINDEN *"},
       kIndexCorrupt + kNothingFound},
      {"key length 0 behind a hit",
       Index(kRoot + Leaf(kHaus + Raw("", 0, 0, 2, BE16(5))) + kEnd),
       {"FINDEN *"},
       kHausHit + kIndexCorrupt + "\n" + kNothingFound},
      {"key length 0 behind keys a pattern passes over",
       Index(kRoot + Leaf(kHaus + KeywordEntryBytes({"HOF", 0, {5}}) + Raw("", 0, 0, 2, BE16(5))) +
             kEnd),
       {"FINDEN *X"},
       kIndexCorrupt + kNothingFound},
      {"a list past the used length behind a key taken between keys passed over",
       Index(kRoot +
             Leaf(kHaus + KeywordEntryBytes({"HOF", 0, {5}}) + KeywordEntryBytes({"HUT", 0, {6}}) +
                  Raw("HUTE", 0, 0, 40, BE16(5))) +
             kEnd),
       {"FINDEN *OF"},
       "   HOF (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"document 0",
       Index(kRoot + Leaf(Raw("HAUS", 0, 0, 4, BE16(5) + BE16(0))) + kEnd),
       {"FINDEN HAUS"},
       kIndexCorrupt + "\n" + kNothingFound},
      {"document 32768",
       Index(kRoot + Leaf(Raw("HAUS", 0, 0, 4, BE16(5) + BE16(32768))) + kEnd),
       {"FINDEN HAUS"},
       kIndexCorrupt + "\n" + kNothingFound},
      {"a descent in a circle", Index(circle), {"FINDEN HAUS"}, kIndexCorrupt + kNothingFound},
      {"a child above 32767", Index(bigChild), {"FINDEN HAUS"}, kIndexCorrupt + kNothingFound},
      {"a continuation into a leaf block",
       Index(kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) + Leaf(Raw("HAUS", 0, 0, 2, BE16(6))) +
             kEnd),
       {"FINDEN HAUS"},
       kIndexCorrupt + "\n" + kNothingFound},
      {"NICHT on a corrupt leaf",
       Index(kRoot +
             Leaf(kHaus + KeywordEntryBytes({"HOF", 0, {5}}) + Raw("HOFX", 0, 0, 3, "xyz")) + kEnd),
       {"FINDEN HAUS", "NICHT HO*"},
       "   HOF (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"INDEX on a leaf of used length 501",
       Index(kRoot + Used(Leaf(kHaus), 501) + kEnd),
       {"INDEX"},
       kIndexCorrupt},
      {"INDEX: a continuation into the end block",
       Index(kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5))) + kEnd),
       {"INDEX"},
       "\nHAUS" + kIndexCorrupt},
      {"INDEX in a circle", Index(circle), {"INDEX H"}, kIndexCorrupt},
      {"a child behind the end of the file",
       Index(Root(Entry("HAUS", 50)) + Leaf(kHaus) + kEnd),
       {"FINDEN HAUS"},
       kIndexCutShort + kNothingFound},
      {"a continuation block behind the end of the file",
       Index(kRoot + Leaf(Raw("HAUS", 0, 1, 2, BE16(5)))),
       {"FINDEN HAUS"},
       kIndexCutShort + "\n" + kNothingFound},
      {"INDEX without an end block",
       Index(kRoot + Leaf(kHaus)),
       {"INDEX"},
       "\nHAUS (2)\n" + kIndexCutShort},
  };
  for (const Case& c : cases) ExpectEndedByTheReport(c);
}

TEST(SearchCorruption, ACorruptSynonymGroupEndsTheRunLikeAFailedRead) {
  const std::string hausFirst = KeywordEntryBytes({"HAUS", 0, {5}});
  // HAUS stands twice in the leaf, first as a plain keyword with document 5, then as a kind 2
  // entry whose data is a list of names, each behind its length byte. The plain entry is sound,
  // which is why the replies begin with its hit.
  auto group = [&](uint16_t mark, uint16_t length, const std::string& data) {
    return kRoot + Leaf(hausFirst + Raw("HAUS", 2, mark, length, data));
  };
  // This is the only ALT entry in its leaf. No plain keyword comes before it, so the report
  // follows without a hit line.
  const std::string member = KeywordEntryBytes({"ALT", 3, {}, "", 1});
  // SYN EIN has to come first, as it turns on the following of synonyms. A name can fail in two
  // ways: length byte 5 in a list of 4 bytes runs past the list, while 21 characters in a list of
  // 22 bytes fit and are refused all the same. In the ALT rows the name ZZZ has no keyword, so the
  // search for it runs into whatever stands behind the entry.
  const Case cases[] = {
      {"a name of length 0",
       Index(group(0, 1, std::string(1, '\0')) + kEnd),
       {"SYN EIN", "FINDEN HAUS"},
       "   HAUS (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"a name past its list",
       Index(group(0, 4, "\x05HEIM") + kEnd),
       {"SYN EIN", "FINDEN HAUS"},
       "   HAUS (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"a name of 21 characters",
       Index(group(0, 22, "\x15" + std::string(21, 'N')) + kEnd),
       {"SYN EIN", "FINDEN HAUS"},
       "   HAUS (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"a group going on in a leaf block",
       Index(group(1, 5, "\x04HEIM") + Leaf(Raw("HAUS", 2, 0, 4, "\x03HOF")) + kEnd),
       {"SYN EIN", "FINDEN HAUS"},
       "   HAUS (1)" + kIndexCorrupt + "\n" + kNothingFound},
      {"a group going on behind the end of the file",
       Index(group(1, 5, "\x04HEIM")),
       {"SYN EIN", "FINDEN HAUS"},
       "   HAUS (1)" + kIndexCutShort + "\n" + kNothingFound},
      // The scan for the main synonym ends in the report; no key equal to
      // the name was found, which the message then says.
      {"a main synonym looked up past the end of an index without an end block",
       Index(Root(Entry("ALT", 1)) + Leaf(KeywordEntryBytes({"ALT", 0, {5}}) +
                                          KeywordEntryBytes({"ALT", 3, {}, "\x03ZZZ"}))),
       {"SYN EIN", "FINDEN ALT"},
       "   ALT (1)" + kIndexCutShort + kNoMainSynonym + "\n" + kNothingFound},
      {"a main synonym looked up across a corrupt entry",
       Index(Root(Entry("ALT", 1)) +
             Leaf(KeywordEntryBytes({"ALT", 0, {5}}) +
                  KeywordEntryBytes({"ALT", 3, {}, "\x03ZZZ"}) + Raw("", 0, 0, 2, BE16(5))) +
             kEnd),
       {"SYN EIN", "FINDEN ALT"},
       "   ALT (1)" + kIndexCorrupt + kNoMainSynonym + "\n" + kNothingFound},
      {"a main synonym's descent that fails reads on without the message",
       Index(
           Root(Entry("ALT", 1) + Entry("Z", 50)) +
           Leaf(KeywordEntryBytes({"ALT", 0, {5}}) + KeywordEntryBytes({"ALT", 3, {}, "\x03ZZZ"})) +
           kEnd),
       {"SYN EIN", "FINDEN ALT"},
       "   ALT (1)" + kIndexCutShort + "\n" + kNothingFound},
      {"a synonym entry without its main synonym's name",
       Index(Root(Entry("ALT", 1)) + Leaf(member) + kEnd),
       {"SYN EIN", "FINDEN ALT"},
       kIndexCorrupt + kNothingFound},
  };
  for (const Case& c : cases) ExpectEndedByTheReport(c);
}

// Start-up leaves a missing index to the first command that reads it.
TEST(SearchCorruption, AMissingIndexIsTheFirstReadsFailure) {
  Files files = CraftedDatabase(std::vector<KeywordEntry>{{"HAUS", 0, {5, 6}}});
  files.erase("B/INV.QX0");
  for (const char* line : {"FINDEN HAUS", "INDEX"}) {
    SCOPED_TRACE(line);
    const SearchDialogue d = RunSearchDialogue(files, {line});
    ASSERT_EQ(d.replies.size(), 1u);
    // FINDEN closes with the message that nothing was found, INDEX does not.
    EXPECT_EQ(d.replies[0],
              ReadFailed("INV.QX0", 103) + (std::string(line) == "INDEX" ? "" : kNothingFound));
    EXPECT_EQ(d.run.exitStatus, 1);
    // The failed read must not create the file either.
    EXPECT_FALSE(d.run.Exists("B/INV.QX0"));
  }
}

// The history file a "ver" left: state 5, the selection in record 1.
std::string CarriedSelection(const std::vector<uint16_t>& documents) {
  // The file consists of a control record and one step record of 512 bytes each. The step has room
  // for 245 documents behind byte 21, and a longer list would make the string grow beyond the
  // record.
  std::string control(512, '\0');
  control[2] = 5;
  PutLE16At(control, 4, 1);
  PutLE16At(control, 6, 1);
  PutLE16At(control, 10, 1);
  std::string step(512, '\0');
  PutLE16At(step, 0, 1);
  // The count is stored twice, here little-endian and at byte 15 big-endian, and both have to
  // agree for the record to be sound.
  PutLE16At(step, 9, static_cast<uint16_t>(documents.size()));
  step[11] = 1;
  step[12] = 1;
  step[13] = 'X';
  step.replace(15, 2, BE16(static_cast<uint16_t>(documents.size())));
  step.replace(19, 2, BE16(static_cast<uint16_t>(2 * documents.size())));
  // The numbers are written as given, without a check on range or order, so that a test can store
  // bad ones. For {5, 32768} the bytes from 21 on are 00 05 80 00.
  for (size_t i = 0; i < documents.size(); ++i) step.replace(21 + 2 * i, 2, BE16(documents[i]));
  return control + step;
}

TEST(SearchCorruption, ASelectionNumberThatIsNoDocumentEndsTheRunLikeAFailedRead) {
  auto carried = [](const std::vector<uint16_t>& documents) {
    Files files = CraftedDatabase(std::vector<KeywordEntry>{{"HAUS", 0, {5, 6}}});
    files["B/BOOL.QX0"] = CarriedSelection(documents);
    return files;
  };
  // The index is sound here, so only the stored numbers can cause the report. UND and ODER show
  // the hit for HAUS before they report, NICHT reports without it. In {5, 700, 300} the wrong
  // order comes behind 6, the last document of HAUS, and must be noticed even there.
  const Case cases[] = {
      {"UND with document 0",
       carried({0}),
       {"UND HAUS"},
       kHausHit + "\n" + kHistoryCorrupt + kNothingFound},
      {"UND with numbers out of order",
       carried({5, 700, 300}),
       {"UND HAUS"},
       kHausHit + "\n" + kHistoryCorrupt + kNothingFound},
      {"ODER with document 32768",
       carried({5, 32768}),
       {"ODER HAUS"},
       kHausHit + "\n" + kHistoryCorrupt + kNothingFound},
      {"NICHT with document 40000",
       carried({40000}),
       {"NICHT HAUS"},
       kHistoryCorrupt + kNothingFound},
      {"NICHT with a number twice",
       carried({6, 6}),
       {"NICHT HAUS"},
       kHistoryCorrupt + kNothingFound},
  };
  for (const Case& c : cases) ExpectEndedByTheReport(c);
}

// The sound selection of the same file is merged as usual.
TEST(SearchCorruption, TheCarriedSelectionItselfIsSound) {
  Files files = CraftedDatabase(std::vector<KeywordEntry>{{"HAUS", 0, {5, 6}}});
  // 32767 is the highest number that passes, one below the 32768 refused above. HAUS stands in
  // documents 5 and 6, so UND leaves {6}, ODER makes it {5, 6}, and NICHT then leaves nothing.
  files["B/BOOL.QX0"] = CarriedSelection({6, 700, 32767});
  const SearchDialogue d = RunSearchDialogue(files, {"UND HAUS", "ODER HAUS", "NICHT HAUS"});
  // Three lines give four replies because the run goes on to another prompt after the last of
  // them.
  ASSERT_EQ(d.replies.size(), 4u);
  EXPECT_EQ(d.replies[0], kHausHit + "\n" + Found(1));
  EXPECT_EQ(d.replies[1], kHausHit + "\n" + Found(2));
  EXPECT_EQ(d.replies[2], kHausHit + "\n" + kNothingFound);
  EXPECT_EQ(d.run.exitStatus, 0);
}

}  // namespace
}  // namespace qxtest
