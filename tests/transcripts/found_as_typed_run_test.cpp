// Words typed at the prompt as a user writes them find the keys that qxdb
// built from the same words in the sources: in lower case, in capitals the
// code page lacks (the console converts them as the import did), or without
// their accents.
#include <gtest/gtest.h>

#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

const char kReferences[] =
    "TY  - JOUR\nTI  - Revision der Best\u00E4nde\nKW  - REVISI\u00D3N\nKW  - \u0141\u00F3d\u017A\n"
    "ER  - \n\n"
    "TY  - BOOK\nTI  - Bibliotheken in Andalusien\nKW  - revisi\u00F3n; Andaluc\u00EDa\nER  - \n\n"
    "TY  - BOOK\nTI  - Handschriften aus Lodz\nKW  - Lodz; Revision\nER  - \n\n"
    "TY  - JOUR\nTI  - Revue\nKW  - Revue\nER  - \n";

// The database qxdb builds from the references with its default (reader)
// profile.
Files BuiltByTheTool() {
  TranscriptCase c;
  c.program = "qxdb";
  c.arguments = {"build", "refs.ris", "--out", "db"};
  c.files = {{"refs.ris", kReferences}};
  const TranscriptResult r = RunTranscript(c);
  EXPECT_EQ(r.exitStatus, 0) << r.errorOutput;
  Files files;
  for (const auto& [rel, bytes] : r.LeftFiles()) {
    if (rel.starts_with("db/")) files[rel.substr(3)] = bytes;
  }
  return files;
}

TEST(FoundAsTypedRun, AWordFindsTheSameDocumentsHoweverItIsTyped) {
  const std::string revision = "   REVISION (3)\n" + Found(3);
  const std::string lodz = "   LODZ (2)\n" + Found(2);
  const std::string andalucia = "   ANDALUCIA (1)\n" + Found(1);
  const std::pair<std::string, std::string> typed[] = {
      {"FINDEN revisi\u00F3n", revision},
      {"FINDEN REVISI\u00D3N", revision},
      {"FINDEN REVISION", revision},
      {"FINDEN Revisio\u0301n", revision},
      {"FINDEN \u0142\u00F3d\u017A", lodz},
      {"FINDEN \u0141\u00D3D\u0179", lodz},
      {"FINDEN Lodz", lodz},
      {"FINDEN andaluc\u00EDa", andalucia},
      {"FINDEN ANDALUC\u00CDA", andalucia},
      {"FINDEN ANDALUCIA", andalucia},
  };
  std::vector<std::string> lines;
  for (const auto& [line, reply] : typed) lines.push_back(line);
  const SearchDialogue d = RunSearchDialogue(BuiltByTheTool(), lines);
  EXPECT_EQ(d.run.exitStatus, 0);
  ASSERT_EQ(d.replies.size(), lines.size() + 1) << d.run.output;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(d.replies[i], typed[i].second) << lines[i];
}

}  // namespace
}  // namespace qxtest
