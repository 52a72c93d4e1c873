// Bad console input in whole runs: very long lines, NUL bytes, bytes that
// are not UTF-8 and control characters at the prompt, and input that ends
// inside every question the program asks. Each run ends on its own.
#include <gtest/gtest.h>

#include "qxdb/build/database_builder.h"
#include "transcripts/search_dialogue.h"

namespace qxtest {
namespace {

const std::string kUnknownShown = "Unbekannter Befehl\n";
const std::string kHausFound = "   HAUS (1)\n" + Found(1);

TEST(ConsoleInputRun, BadBytesAtThePromptAreDroppedOrTakenAsTheyAre) {
  const Files files = BuiltSearchDatabase({{"HAUS"}, {"GARTEN"}});
  struct Case {
    const char* what;
    std::string typed;
    std::string reply;
  };
  const Case cases[] = {
      // The line's first 80 characters count; its rest is read and dropped,
      // so the next line is the next command.
      {"10,000 bytes", "FINDEN " + std::string(9993, 'A'), kNothingFound},
      {"NUL bytes", std::string("FIN\0DEN HA\0US", 13), kHausFound},
      {"not UTF-8",
       "FINDEN H\xFF\xFE"
       "AUS",
       kHausFound},
      {"control characters",
       "\x01\x1B\x02"
       "FINDEN HAUS\x07",
       kHausFound},
      {"a tab is no blank", "FINDEN\tHAUS", kUnknownShown},
      {"a line ended by CR LF", "FINDEN HAUS\r", kHausFound},
      {"only bytes that are dropped", "\x01\x02\x03", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SearchDialogue d = RunSearchDialogue(files, {c.typed, "FINDEN GARTEN"});
    EXPECT_EQ(d.run.exitStatus, 0);
    ASSERT_EQ(d.replies.size(), 3u) << d.run.output;
    EXPECT_EQ(d.replies[0], c.reply);
    EXPECT_EQ(d.replies[1], "   GARTEN (1)\n" + Found(1));
  }
}

// Thirty keys: INDEX shows 23, asks, and at the ended input goes on.
TEST(ConsoleInputRun, InputEndingAtTheIndexQuestionCountsAsNo) {
  std::vector<std::vector<std::string>> keys;
  for (char c = 'A'; c < 'A' + 26; ++c) keys.push_back({std::string("K") + c});
  for (const char* k : {"L1", "L2", "L3", "L4"}) keys.push_back({k});
  const SearchDialogue d = RunSearchDialogue(BuiltSearchDatabase(keys), {"INDEX"});
  EXPECT_EQ(d.run.exitStatus, 0);
  ASSERT_EQ(d.replies.size(), 2u) << d.run.output;
  EXPECT_NE(d.replies[0].find("KW (1)\nGenug gesehen? Antworten Sie dann mit J \nKX (1)\n"),
            std::string::npos)
      << d.replies[0];
  EXPECT_TRUE(d.replies[0].ends_with("L4 (1)\nEnde. Keine Worte mehr\n")) << d.replies[0];
}

Files LongDocument() {
  qxdb::DatabaseInput in;
  in.system.profile = qxdb::Profile::kEditor;
  qxdb::SourceDocument d;
  d.title = "Lang";
  for (int i = 1; i <= 40; ++i) d.lines.push_back("Zeile " + std::to_string(i));
  d.exactKeys = {"HAUS"};
  in.documents.push_back(d);
  qxdb::DatabaseImage image;
  EXPECT_TRUE(qxdb::MakeDatabaseImage(in, image).ok);
  return qxdb::ImageFiles(image);
}

TEST(ConsoleInputRun, InputEndingAtThePagingQuestionShowsTheRest) {
  const SearchDialogue d = RunSearchDialogue(LongDocument(), {"FINDEN HAUS", "ZEIGEN"});
  EXPECT_EQ(d.run.exitStatus, 0);
  ASSERT_EQ(d.replies.size(), 3u) << d.run.output;
  // Output line 23 is text line 21: the number line and the rule come first.
  EXPECT_NE(d.replies[1].find("Zeile 20\nGenug gesehen? Antworten Sie dann mit J \nZeile 21\n"),
            std::string::npos)
      << d.replies[1];
  EXPECT_TRUE(d.replies[1].ends_with("Zeile 40\n")) << d.replies[1];
}

TEST(ConsoleInputRun, InputEndingAtTheDeletionQuestionDeletesNothing) {
  const Files files = LongDocument();
  const SearchDialogue d = RunSearchDialogue(files, {"FINDEN HAUS", "l\xc3\xb6schen"});
  EXPECT_EQ(d.run.exitStatus, 0);
  ASSERT_EQ(d.replies.size(), 3u) << d.run.output;
  EXPECT_EQ(d.replies[1],
            "Wollen Sie Dokumente wirklich löschen? Antworten Sie dann mit J "
            "Löschung nicht durchgeführt\n");
  ExpectFileBytes(d.run, "B/ACCESS.QX0", files.at("B/ACCESS.QX0"));
}

TEST(ConsoleInputRun, InputEndingAtTheWaitAfterAReportEndsTheRun) {
  Files files = LongDocument();
  files.erase("B/TERM.QX0");
  const SearchDialogue d = RunSearchDialogue(files, {});
  EXPECT_FALSE(d.run.timedOut);
  EXPECT_EQ(d.run.exitStatus, 1);
  EXPECT_TRUE(d.run.output.ends_with("Fehler beim Öffnen der Datei: B:TERM.QX0 255\n" + kWaitShown))
      << d.run.output;
}

}  // namespace
}  // namespace qxtest
