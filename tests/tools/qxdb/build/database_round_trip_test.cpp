// Databases built by the tool pass its own check, through the C++ interface
// and through the qxdb program; bad input leaves no directory behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "documents/document_format.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/check/database_check.h"
#include "qxdb/generate/corpus_generator.h"
#include "storage/byte_order.h"
#include "tools/qxdb/scratch_directory.h"
#include "tools/qxdb/small_databases.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

std::string Problems(const CheckReport& r) {
  std::string out;
  for (const std::string& p : r.problems) out += p + "\n";
  return out;
}

// The assertion on the build returns from this helper only, which keeps the check from running on
// a database that was not written; the calling test goes on with its next input. The document
// count is compared too, since a database can be sound and still lack a document.
void ExpectSound(const DatabaseInput& input) {
  ScratchDirectory tmp;
  BuildResult result;
  const Status st = BuildDatabase(input, tmp / "db", result);
  ASSERT_TRUE(st.ok) << st.message;
  CheckSummary summary;
  const CheckReport report = CheckDatabase(tmp / "db", summary);
  EXPECT_TRUE(report.Sound()) << Problems(report);
  EXPECT_EQ(summary.documents, input.documents.size());
}

TEST(DatabaseRoundTrip, BuiltDatabasesPassTheCheck) {
  ExpectSound(testing::ThreeLevelInput());
  ExpectSound(testing::MixedInput());
  DatabaseInput plain = testing::ThreeLevelInput();
  // Replaces the shape that came with the three-level input by the default one, so the same
  // documents also go through the ordinary layout.
  plain.index = IndexShape{};
  ExpectSound(plain);
  for (size_t leafBytes : {50, 137, 500}) {
    DatabaseInput generated;
    ASSERT_TRUE(GenerateCorpus({300, 700, 11, 40, 8}, generated).ok);
    generated.index.leafBytes = leafBytes;
    // Varies the shape along with the leaf size: 50 bytes with 3 index entries and inner blocks
    // between the leaves, 137 with the default 0 entries and the same order, 500 with 0 entries
    // and inner blocks not between the leaves.
    generated.index.indexEntries = leafBytes == 50 ? 3 : 0;
    generated.index.innerBetweenLeaves = leafBytes != 500;
    ExpectSound(generated);
  }
}

TEST(DatabaseRoundTrip, WritesTheFilesOfANewDatabase) {
  ScratchDirectory tmp;
  DatabaseInput in = testing::MixedInput();
  // A small letter is given on purpose: the directory and the byte stored in QXSYS.COM must both
  // carry the capital.
  in.system.drive = 'c';
  BuildResult r;
  ASSERT_TRUE(BuildDatabase(in, tmp / "db", r).ok);
  EXPECT_EQ(fs::file_size(tmp / "db/QXSYS.COM"), 1280u);
  EXPECT_FALSE(fs::exists(tmp / "db/B"));
  for (const char* name : {"DOC.QX0", "ACCESS.QX0", "TERM.QX0", "INV.QX0"}) {
    EXPECT_TRUE(fs::exists(tmp / ("db/C/" + std::string(name)))) << name;
  }
  // These two belong to a run of the search and are not part of a new database.
  EXPECT_FALSE(fs::exists(tmp / "db/C/BOOL.QX0"));
  EXPECT_FALSE(fs::exists(tmp / "db/C/DUMMY1.QX0"));
  EXPECT_EQ(r.system[0x46F], 'C');
  // The three-record document comes first, so the others are 8 and 9.
  EXPECT_EQ(r.documentNumbers, (std::vector<uint16_t>{5, 8, 9}));
  EXPECT_EQ(qx::GetLE16(&r.access[qx::docfmt::kHighestDocument]), 9);
  EXPECT_EQ(r.term, std::vector<uint8_t>(256, 0));
  // A rebuild replaces the database it wrote before.
  ASSERT_TRUE(BuildDatabase(in, tmp / "db", r).ok);
}

TEST(DatabaseRoundTrip, LaysTextRecordsOutAsAChain) {
  DatabaseImage image;
  ASSERT_TRUE(MakeDatabaseImage(testing::MixedInput(), image).ok);
  const std::vector<uint8_t>& doc = image.documents;
  // Records 0 to 4 come before the first document, three hold the first document and one each the
  // other two, which makes ten.
  ASSERT_EQ(doc.size(), 10u * 256);
  EXPECT_EQ(qx::GetLE16(&doc[256 + 0]), 1);  // indexState
  // Walks the chain of document 5. Each record starts with 9 bytes: the chunk number counted from
  // 1, a blank, the next record or 0 at the end, the text length and the document number. The 247
  // bytes of text fill the rest, and the length says 247 even in the last record, where padding
  // follows the text.
  for (size_t r = 5; r <= 7; ++r) {
    const uint8_t* rec = &doc[r * 256];
    EXPECT_EQ(qx::GetLE16(rec), r - 4);  // chunk
    EXPECT_EQ(rec[2], 0x20);
    EXPECT_EQ(qx::GetLE16(rec + 3), r < 7 ? r + 1 : 0);
    EXPECT_EQ(qx::GetLE16(rec + 5), 247);
    EXPECT_EQ(qx::GetLE16(rec + 7), 5);
  }
  // "H\x84user und H\x94fe" CR LF starts the text; the last record ends in 0x1A.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&doc[5 * 256 + 9]), 17),
            "H\x84user und H\x94"
            "fe\r\n");
  EXPECT_EQ(doc[8 * 256 - 1], 0x1A);
  // Here the text ends early: 9 bytes of it, then 0x1A as padding. In code page 437 0x81 is ü. The
  // literal is split because the c after it would otherwise be read as one more hex digit.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&doc[8 * 256 + 9]), 11),
            "Br\x81"
            "cken\r\n\x1A\x1A");
}

TEST(DatabaseRoundTrip, BadInputLeavesNoDirectory) {
  // The directory must be entirely empty afterwards, so neither the database nor a temporary file
  // beside it may remain.
  const auto expectFailure = [](DatabaseInput in, const std::string& message) {
    ScratchDirectory tmp;
    BuildResult r;
    const Status st = BuildDatabase(in, tmp / "db", r);
    EXPECT_FALSE(st.ok);
    EXPECT_EQ(st.message, message);
    EXPECT_TRUE(fs::is_empty(tmp.path())) << message;
  };
  DatabaseInput untypable = testing::MixedInput();
  untypable.documents[1].keywords.push_back({"§%", {"m.qxt", 10}});
  expectFailure(untypable, "m.qxt:10: keyword '§%' leaves no character a user can type");
  DatabaseInput twice = testing::MixedInput();
  twice.synonyms.push_back({{"BRÜCKE", "HEIM"}, {"s.txt", 2}});
  expectFailure(twice, "s.txt:2: synonym 'HEIM' already belongs to the group of s.txt:1");
  DatabaseInput tooMany;
  ASSERT_TRUE(GenerateCorpus({32763, 10, 1, 0, 1}, tooMany).ok);
  tooMany.documents.push_back(tooMany.documents.back());
  expectFailure(tooMany,
                "<generated>:32763: document 32764 would end past record 32767, the highest "
                "record of DOC.QX0 (at most 32763 one-record documents)");
}

// Typing and keys are separate settings: the profile decides what the character table lets
// through, capitalKeys how the keywords are stored.
TEST(DatabaseRoundTrip, CapitalKeysWithTheEditorProfile) {
  DatabaseInput in = testing::MixedInput();
  in.system.profile = Profile::kEditor;
  in.capitalKeys = true;
  DatabaseImage image;
  ASSERT_TRUE(MakeDatabaseImage(in, image).ok);
  // The editor table still lets lower case through for typing ...
  EXPECT_EQ(image.system[0x100 + 2 * 'a' + 1], 'a');
  // ... while the keys are the capitals the synonym groups name.
  const std::string inv(image.index.bytes.begin(), image.index.bytes.end());
  // A key is stored behind its length, here 7 for GEBÄUDE, with Ä as 0x8E in code page 437.
  EXPECT_NE(inv.find("\x07GEB\x8E"
                     "UDE\x00"),
            std::string::npos);
  EXPECT_EQ(inv.find("Haus"), std::string::npos);
}

// A character that cannot be stored costs only itself: the ü stays, the euro sign is dropped, and
// the build succeeds with one warning that names the source line.
TEST(DatabaseRoundTrip, WarnsOfCharactersOutsideTheCodePage) {
  DatabaseInput in = testing::MixedInput();
  in.documents[2].keywords.push_back({"Zürich€", {"m.qxt", 14}});
  DatabaseImage image;
  ASSERT_TRUE(MakeDatabaseImage(in, image).ok);
  ASSERT_EQ(image.warnings.size(), 1u);
  EXPECT_EQ(image.warnings[0],
            "m.qxt:14: keyword 'Zürich€': characters not in code page 437 dropped: '€'");
}

TEST(DatabaseRoundTrip, ThroughTheProgram) {
  ScratchDirectory tmp;
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the program reads them.
    std::ofstream(tmp / "a.qxt") << "TITEL: Häuser\nSTICHWORTE: Haus; Bahn-Hof\nText\n";
    std::ofstream(tmp / "b.ris") << "TY  - BOOK\nTI  - Brücken\nKW  - Brücke\nER  - \n";
    std::ofstream(tmp / "syn.txt") << "HAUS HEIM\n";
    std::ofstream(tmp / "bad.qxt") << "TITEL: X\nSTICHWORTE: Gut; --\n";
  }
  const std::string qxdb = QX_BINARY_DIR "/qxdb";
  const auto run = [&](const std::string& args) {
    // Every run overwrites out.txt and err.txt, so the output of one run has to be read before the
    // next is started.
    return std::system(
        ("cd " + tmp.path() + " && " + qxdb + " " + args + " >out.txt 2>err.txt").c_str());
  };
  EXPECT_EQ(run("build a.qxt b.ris --synonyms syn.txt --keys keywords --out db --drive b"), 0);
  EXPECT_EQ(run("check db"), 0);
  std::ifstream out(tmp / "out.txt");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line,
            "db: sound: 2 documents, 5 keyword entries, 3 index blocks in 2 levels, 0 "
            "change-register entries");
  // One good keyword beside the bad one does not save the build under --strict; it fails and no
  // directory is made.
  EXPECT_NE(run("build bad.qxt --strict --out bad"), 0);
  EXPECT_FALSE(fs::exists(tmp / "bad"));
  std::ifstream err(tmp / "err.txt");
  std::getline(err, line);
  EXPECT_EQ(line, "qxdb: bad.qxt:2: keyword '--' leaves no character a user can type");
}

TEST(DatabaseRoundTrip, GenerateAtTheDocumentLimit) {
  ScratchDirectory tmp;
  const std::string qxdb = QX_BINARY_DIR "/qxdb";
  const auto run = [&](const std::string& args) {
    return std::system(
        ("cd " + tmp.path() + " && " + qxdb + " " + args + " >out.txt 2>err.txt").c_str());
  };
  // 32767 documents are asked for; DOC.QX0 holds 32763, the last at record 32767.
  EXPECT_EQ(run("generate --documents 32767 --keywords 50 --seed 7 --out big"), 0);
  std::string line;
  std::getline(std::ifstream(tmp / "err.txt"), line);
  EXPECT_EQ(line, "qxdb: DOC.QX0 holds at most 32763 documents; generating 32763");
  // 32768 records of 256 bytes, numbered 0 to 32767: the file is filled to its last usable record.
  EXPECT_EQ(fs::file_size(tmp / "big/B/DOC.QX0"), 32768u * 256);
  EXPECT_EQ(run("check big"), 0);
  // A count up to 32767 is lowered with a notice, but 32768 is refused outright.
  EXPECT_NE(run("generate --documents 32768 --keywords 50 --seed 7 --out bigger"), 0);
}

}  // namespace
}  // namespace qxdb
