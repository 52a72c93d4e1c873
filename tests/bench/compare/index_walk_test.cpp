// The least reads the comparison's independent walk counts against the
// reads of the search program itself (the fault build's operation log), on
// small indexes of every shape: parts in continuation blocks, inner blocks
// between leaves, a group that continues, keys equal to an index entry's
// key, and wildcards that walk the whole index.
#include "compare/index_walk.h"

#include <gtest/gtest.h>

#include "compare/scenarios.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "support/transcript.h"
#include "tools/qxdb/small_databases.h"

namespace qxbench {
namespace {

using Files = std::map<std::string, std::string>;

// Builds the database once and returns it as the files of a run, keyed by path. The index bytes
// also go to `inv`, so that the walk and the program work on the same index.
Files FilesOf(const qxdb::DatabaseInput& in, std::vector<uint8_t>& inv) {
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(in, image);
  EXPECT_TRUE(st.ok) << st.message;
  auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  inv = image.index.bytes;
  return {{"QXSYS.COM", bytes(image.system)},
          {"B/DOC.QX0", bytes(image.documents)},
          {"B/ACCESS.QX0", bytes(image.access)},
          {"B/TERM.QX0", bytes(image.term)},
          {"B/INV.QX0", bytes(image.index.bytes)}};
}

// Runs the program on the given input and counts its reads of the index file. The run must end
// with status 0 and without an "Unbekannter" message, since a refused line would skip reads and
// make the count meaningless.
size_t ProgramReads(const Files& files, const std::string& input) {
  qxtest::TranscriptCase c;
  c.files = files;
  c.input = input;
  c.wantFaultLog = true;
  const qxtest::TranscriptResult r = qxtest::RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.output;
  EXPECT_EQ(r.output.find("Unbekannter"), std::string::npos) << r.output;
  size_t reads = 0;
  // The comparison adds 1 or 0. Matching the end of the line leaves out writes and the reads of
  // other files; the file stored as B/INV.QX0 appears in the log as B:INV.QX0.
  for (const std::string& line : r.faultLog) reads += line.ends_with(" read B:INV.QX0");
  return reads;
}

// One run of the program: the name appears in failure messages, and the steps are typed in order.
struct Dialogue {
  const char* name;
  std::vector<IndexOperation> steps;  // FINDEN, or INDEX when listing
};

// Writes the typed input and adds up the walk's reads in the same pass, because the walk also
// tells how many paging questions a listing will ask.
std::string InputOf(const std::vector<uint8_t>& inv, const Dialogue& d, size_t& least) {
  IndexWalk walk(inv);
  // These reads happen whatever is typed, so a dialogue without steps expects exactly this number.
  least = walk.StartUpReads();
  std::string input;
  bool synonyms = false;
  for (const IndexOperation& op : d.steps) {
    // The command goes out only when a step wants synonyms and the step before did not, so two
    // such steps in a row give one line. The dialogues here keep one setting from first step to
    // last.
    if (op.synonyms && !synonyms) input += "SYN EIN\n";
    synonyms = op.synonyms;
    if (op.listing) {
      size_t lines = 0, questions = 0;
      least += walk.ListingReads(op.value, lines, questions);
      input += "INDEX " + op.value + "\n";
      // Each paging question needs its own N; without it the next command would be taken as the
      // answer.
      for (size_t i = 0; i < questions; ++i) input += "N\n";
    } else {
      least += walk.SearchReads(op.value, op.synonyms);
      input += "FINDEN " + op.value + "\n";
    }
  }
  // Checked after the last step: if the walk failed anywhere, its total says nothing about the
  // program.
  EXPECT_FALSE(walk.failed()) << walk.error();
  return input + "BEENDEN\n";
}

// Builds the files once and gives each dialogue a fresh run. The counts must be equal, so a
// program that reads fewer blocks than the walk fails as well as one that reads more.
void ExpectLeastReads(const qxdb::DatabaseInput& in, const std::vector<Dialogue>& dialogues) {
  std::vector<uint8_t> inv;
  const Files files = FilesOf(in, inv);
  for (const Dialogue& d : dialogues) {
    size_t least = 0;
    const std::string input = InputOf(inv, d, least);
    EXPECT_EQ(ProgramReads(files, input), least) << d.name << "\n" << input;
  }
}

// The braces fill IndexOperation by position: listing, value, synonyms.
IndexOperation Find(const char* value, bool synonyms = false) { return {false, value, synonyms}; }
IndexOperation List(const char* value) { return {true, value, false}; }

// Blocks: root 0, inner 6 and 10 between the leaves, A in leaf 1 with
// continuations 2 and 3, M's group in leaf 4 continuing in 5, the members
// in leaves 7 and 8, the end block 9.
TEST(LeastIndexReads, CountsWhatTheProgramReadsOnEveryShapeOfIndex) {
  ExpectLeastReads(
      qxdb::testing::ThreeLevelInput(),
      {
          {"start-up alone", {}},
          {"a key whose documents go on in two continuation blocks", {Find("A")}},
          {"the first key of a leaf, equal to its index entry's key", {Find("PCCCCCCCCC")}},
          {"a value smaller than every key", {Find("0")}},
          {"a value greater than every key", {Find("ZZZ")}},
          {"a member without synonyms: passed over", {Find("PBBBBBBBBB")}},
          {"a member: its main synonym, the group over two blocks, a descent per other member",
           {Find("PBBBBBBBBB", true)}},
          {"the main synonym's own group", {Find("M", true)}},
          {"a prefix across inner blocks between leaves", {Find("P*")}},
          {"an ending: the whole index", {Find("*D")}},
          {"every key, with synonyms", {Find("*", true)}},
          {"one question mark", {Find("?")}},
          {"several steps, each from the root", {Find("A"), Find("M*"), Find("PD*")}},
          {"INDEX from the start, every page", {List("")}},
          {"INDEX from a word that is no key", {List("N")}},
      });
}

TEST(LeastIndexReads, CountsWhatTheProgramReadsOnAGeneratedCorpus) {
  qxdb::DatabaseInput in;
  ASSERT_TRUE(qxdb::GenerateCorpus({600, 900, 7, 40, 6}, in).ok);
  // The shape has to be set before the index is built from `in`. The small limits spread a modest
  // corpus over many blocks.
  in.index.leafBytes = 60;
  in.index.indexEntries = 3;
  in.index.innerBetweenLeaves = true;
  std::vector<uint8_t> inv;
  FilesOf(in, inv);
  // The main synonym and the last member of the first groups.
  std::vector<IndexOperation> synonyms;
  for (const qxdb::SynonymGroup& g : in.synonyms) {
    // Each group adds two steps, so the size runs 2, 4, 6, 8 and the equality holds after four
    // groups. With fewer groups the dialogue is just shorter.
    if (synonyms.size() == 8) break;
    synonyms.push_back({false, g.names.front(), true});
    synonyms.push_back({false, g.names.back(), true});
  }
  ExpectLeastReads(in, {
                           {"prefixes and endings", {Find("BA*"), Find("*BE"), Find("KO?A*")}},
                           {"synonyms", synonyms},
                           {"INDEX, every page", {List("")}},
                       });
}

TEST(LeastIndexReads, WildcardMatch) {
  struct Case {
    const char* pattern;
    const char* key;
    bool match;
  };
  // A "*" stands for any run of characters, even none, and "?" for exactly one. So "B?CH" fails on
  // "BCH", where "?" takes the C and nothing is left for the pattern's own C, and "*A*A*B" fails
  // on "AB", which has one A where two are needed. In "A**" both stars match nothing, while an
  // empty pattern does not match "A".
  for (const Case& c : std::vector<Case>{{"BIBLIO*", "BIBLIOTHEK", true},
                                         {"B?CH", "BUCH", true},
                                         {"B?CH", "BUCHT", false},
                                         {"B?CH", "BCH", false},
                                         {"*LOGIE", "BIOLOGIE", true},
                                         {"*", "A", true},
                                         {"", "A", false},
                                         {"*A*A*B", "AAB", true},
                                         {"*A*A*B", "AB", false},
                                         {"A**", "A", true}}) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.key), c.match) << c.pattern << " " << c.key;
  }
}

}  // namespace
}  // namespace qxbench
