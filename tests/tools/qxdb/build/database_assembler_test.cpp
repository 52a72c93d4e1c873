// The assembler builds from one document at a time: DOC.QX0 leaves as it
// grows and is the file the in-memory image holds, and of several problems
// of the input the first in the fixed order is reported, with the warnings a
// build that saw all documents at once would give.
#include "qxdb/build/database_assembler.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "qxdb/generate/corpus_generator.h"
#include "tools/qxdb/small_databases.h"

namespace qxdb {
namespace {

TEST(DatabaseAssembler, DocumentFileLeavesAsItGrows) {
  DatabaseInput in;
  ASSERT_TRUE(GenerateCorpus({2000, 3000, 4, 30, 5}, in).ok);
  // Twenty lines of 70 characters with CR LF make 1440 bytes. A record holds 247 bytes of text, so
  // five (1235) are too few and six (1482) are enough.
  in.documents[7].lines.assign(20, std::string(70, 'x'));  // a document of six records
  DatabaseImage memory;
  ASSERT_TRUE(MakeDatabaseImage(in, memory).ok);

  std::ostringstream stream;
  DatabaseAssembler assembler(in.system, in.index, in.capitalKeys, in.strict, &stream, in.keys,
                              in.titleKeys, 5, in.textFields);
  for (size_t i = 0; i < in.documents.size(); ++i) {
    ASSERT_TRUE(assembler.AddDocument(in.documents[i]).ok);
    // Never more than 64 KiB held back.
    const size_t records = 5 + i + 1 + (i >= 7 ? 5 : 0);
    // Counts the five records in front of the documents, one for each document so far and five
    // more once the long one is in. After the last, i = 1999, that is 2010 records or 514,560
    // bytes, of which at least 449,024 must have left. The 65536 is added on the left because
    // subtracting it from a small unsigned size would wrap.
    EXPECT_GE(stream.str().size() + 65536, records * 256) << i;
  }
  for (const SynonymGroup& g : in.synonyms) assembler.AddSynonymGroup(g);
  DatabaseImage streamed;
  ASSERT_TRUE(assembler.Finish(streamed).ok);
  // The stream is read only after Finish, since until then a part of the file may still be held
  // back.
  const std::string doc = stream.str();
  EXPECT_TRUE(std::vector<uint8_t>(doc.begin(), doc.end()) == memory.documents);
  // With a stream given, the document bytes are found there alone and the image keeps no second
  // copy.
  EXPECT_TRUE(streamed.documents.empty());
  EXPECT_EQ(streamed.index.bytes, memory.index.bytes);
  EXPECT_EQ(streamed.documentNumbers, memory.documentNumbers);
  // Documents 0 to 6 take the records 5 to 11 and the long one takes 12 to 17, so the next number
  // is 18. A document's number is that of its first record.
  EXPECT_EQ(streamed.documentNumbers[8], 5 + 7 + 6);
  EXPECT_EQ(streamed.highestDocument, memory.highestDocument);
  EXPECT_EQ(streamed.access, memory.access);
}

// One document more than DOC.QX0 can hold: 32763 documents of one record fill the records 5 to
// 32767, and the copy at the end finds no room. It gets an origin of its own so that a message can
// be told to speak of it.
DatabaseInput Overfull() {
  DatabaseInput in;
  GenerateCorpus({32763, 10, 1, 0, 1}, in);
  in.documents.push_back(in.documents.back());
  in.documents.back().origin = {"big.qxt", 99};
  return in;
}

TEST(DatabaseAssembler, ReportsTheFirstProblemInOrderWithTheWarningsBeforeIt) {
  const std::string full =
      "big.qxt:99: document 32764 would end past record 32767, the highest record of DOC.QX0 "
      "(at most 32763 one-record documents)";
  const std::string untypable = "m.qxt:3: keyword '§%' leaves no character a user can type";
  const std::string titleDropped =
      "t.qxt:8: title 'Preis in €': characters not in code page 437 dropped: '€'";
  const std::string keywordDropped =
      "m.qxt:3: keyword 'Zürich€': characters not in code page 437 dropped: '€'";
  const struct {
    const char* name;
    // A function instead of a ready input, so each case builds its corpus only when its turn comes
    // and two big ones are never held at once.
    std::function<DatabaseInput()> input;
    std::string message;  // empty: the build succeeds
    std::vector<std::string> warnings;
  } cases[] = {
      {"DOC.QX0 full before a strict keyword",
       [] {
         // The unusable keyword is in the very first document, yet the full file is reported, and
         // without the keyword's warning: keywords are judged after all documents have been
         // placed.
         DatabaseInput in = Overfull();
         in.documents[0].keywords.push_back({"§%", {"m.qxt", 3}});
         return in;
       },
       full,
       {}},
      {"keyword and title warnings are dropped and kept when DOC.QX0 is full",
       [] {
         // Even when not strict, the keyword's warning does not appear with a full DOC.QX0, while
         // the title's does, because titles are dealt with as the documents are placed.
         DatabaseInput in = Overfull();
         in.strict = false;
         in.documents[0].keywords.push_back({"Zürich€", {"m.qxt", 3}});
         in.documents[40].title = "Preis in €";
         in.documents[40].titleOrigin = {"t.qxt", 8};
         return in;
       },
       full,
       {titleDropped}},
      {"a strict keyword before a bad synonym group",
       [] {
         // Two faults at once, and the keyword wins over the synonym with a blank in it. The
         // warning about the dropped character is still given, as it arose before the failure.
         DatabaseInput in = testing::MixedInput();
         in.documents[1].keywords.push_back({"§%", {"m.qxt", 3}});
         in.synonyms.push_back({{"ZWEI WORTE", "EINS"}, {"s.txt", 4}});
         return in;
       },
       untypable,
       {"m.qxt:3: keyword '§%': characters not in code page 437 dropped: '§'"}},
      {"the warnings of all titles before those of the keywords",
       [] {
         // The keyword belongs to document 0 and the title to document 2, but the title's warning
         // comes first: warnings are ordered by kind before they are ordered by document.
         DatabaseInput in = testing::MixedInput();
         in.documents[0].keywords.push_back({"Zürich€", {"m.qxt", 3}});
         in.documents[2].title = "Preis in €";
         in.documents[2].titleOrigin = {"t.qxt", 8};
         return in;
       },
       "",
       {titleDropped, keywordDropped}},
  };
  for (const auto& c : cases) {
    DatabaseImage image;
    const Status st = MakeDatabaseImage(c.input(), image);
    EXPECT_EQ(st.ok, c.message.empty()) << c.name;
    EXPECT_EQ(st.message, c.message) << c.name;
    EXPECT_EQ(image.warnings, c.warnings) << c.name;
    // A caller learns from these fields how many documents would have fitted and where the first
    // one left over came from, without taking the message apart.
    if (st.message == full) {
      EXPECT_EQ(image.documentsThatFit, 32763u) << c.name;
      EXPECT_EQ(image.firstLeftOver.file + ":" + std::to_string(image.firstLeftOver.line),
                "big.qxt:99")
          << c.name;
    }
  }
}

}  // namespace
}  // namespace qxdb
