// Every scenario of the comparison as a whole run of the search program on a
// small generated corpus: the dialogue ends as planned (every paging
// question answered, no line taken for an unknown command), the program
// reads the least blocks the walk counts, and what the outcome reader takes
// from the output is what the corpus holds.
#include "compare/scenarios.h"

#include <gtest/gtest.h>

#include "compare/corpus_words.h"
#include "compare/index_contents.h"
#include "compare/index_walk.h"
#include "compare/outcome.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/generate/corpus_generator.h"
#include "support/transcript.h"

namespace qxbench {
namespace {

// The search resumes one character behind the last hit, so overlapping hits count. Answers in a
// row depend on this: "\nN\nN\n" holds "\nN\n" twice, with the middle line end shared.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

TEST(ComparisonScenarios, RunAsPlannedOnASmallCorpus) {
  qxdb::DatabaseInput in;
  ASSERT_TRUE(qxdb::GenerateCorpus({1500, 2000, 3, 60, 8}, in).ok);
  qxdb::DatabaseImage image;
  ASSERT_TRUE(qxdb::MakeDatabaseImage(in, image).ok);
  auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  const std::map<std::string, std::string> files{{"QXSYS.COM", bytes(image.system)},
                                                 {"B/DOC.QX0", bytes(image.documents)},
                                                 {"B/ACCESS.QX0", bytes(image.access)},
                                                 {"B/TERM.QX0", bytes(image.term)},
                                                 {"B/INV.QX0", bytes(image.index.bytes)}};
  const std::vector<uint8_t>& inv = image.index.bytes;
  IndexContents contents;
  std::string error;
  ASSERT_TRUE(ReadIndexContents(inv, contents, error)) << error;
  const CorpusWords words = ChooseWords(contents);
  ASSERT_EQ(words.groups.size(), 10u);
  size_t listed = 0, questions = 0;
  // A walk over the full listing before any run supplies two numbers: `questions` goes into the
  // planned dialogues, and `listed` is the row count a listing must show in the end.
  IndexWalk(inv).ListingReads("", listed, questions);

  for (const Scenario& s : MakeScenarios(words, contents, questions)) {
    SCOPED_TRACE(s.name);
    qxtest::TranscriptCase c;
    c.files = files;
    c.input = s.dialogue;
    c.wantFaultLog = true;
    const qxtest::TranscriptResult r = qxtest::RunTranscript(c);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.output.find("Unbekannter"), std::string::npos);
    // The paging questions get their N; ABSP's questions are not paging.
    const size_t answers = s.slug == "save" ? 0 : Occurrences(s.dialogue, "\nN\n");
    EXPECT_EQ(Occurrences(r.output, "Genug gesehen? "), answers);
    // Ending at the command prompt shows that nothing was printed after the last command was dealt
    // with.
    EXPECT_TRUE(r.output.ends_with("Befehl eingeben: ")) << r.output.substr(r.output.size() - 200);

    // Every scenario is a run of its own, so its expected count begins again with the start-up
    // reads.
    IndexWalk walk(inv);
    size_t least = walk.StartUpReads();
    for (const IndexOperation& op : s.index) {
      // The walk needs somewhere to put these two counts; only the number of reads matters here.
      size_t lines = 0, asked = 0;
      least += op.listing ? walk.ListingReads(op.value, lines, asked)
                          : walk.SearchReads(op.value, op.synonyms);
    }
    size_t reads = 0;
    for (const std::string& line : r.faultLog) reads += line.ends_with(" read B:INV.QX0");
    EXPECT_EQ(reads, least);

    const Outcome o =
        ProgramOutcome(s.shape, r.output, s.qxSaveFile.empty() ? "" : r.File(s.qxSaveFile));
    // A listing yields rows instead of a number, so its step is taken off. A history scenario
    // reports 150 more numbers, one for each history line.
    const size_t steps = s.index.size() - (s.shape == ResultShape::kListing ? 1 : 0);
    const size_t historyLines = s.shape == ResultShape::kHistory ? 100 + 50 : 0;
    EXPECT_EQ(o.numbers.size(), steps + historyLines);
    // For these two scenarios each reported number is compared with the documents the index holds
    // for that value. The second bound keeps the loop inside `numbers` when the size check above
    // has failed, since EXPECT_EQ does not stop the test.
    if (s.slug == "exact" || s.slug == "prefix") {
      for (size_t i = 0; i < s.index.size() && i < o.numbers.size(); ++i) {
        EXPECT_EQ(o.numbers[i], static_cast<long>(DocumentsOf(contents, s.index[i].value).count()))
            << s.index[i].value;
      }
    }
    // The source of the expected row count depends on the shape: the walk for a listing, all
    // documents for titles, the scenario's own figure for a save. Other shapes must give no rows.
    const size_t rows = s.shape == ResultShape::kListing  ? listed
                        : s.shape == ResultShape::kTitles ? contents.allDocuments.count()
                        : s.shape == ResultShape::kSaved  ? s.saved
                                                          : 0;
    EXPECT_EQ(o.rows, rows);
  }
}

}  // namespace
}  // namespace qxbench
