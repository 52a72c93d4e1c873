// The life of the sample database as a user leads it: built, a document
// deleted with löschen, another handed over to the editor and stored back
// with a changed "Schlagwörter:" line, three references added, the index
// revised. Afterwards the searches find what the documents now say, the
// deleted document is gone, the added ones are found by their keys, every
// untouched document shows as before byte for byte, and check is sound.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "tools/qxdb/built_files.h"
#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/search_run.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::kNoneFound;
using testing::ReadBytes;
using testing::Replies;
using testing::RunQxdb;
using testing::RunScript;
using testing::ScratchDirectory;
using testing::Search;
using testing::WriteText;

// Document 8 of the sample: "Der Bibliothekar als Vermittler zwischen Buch
// und Leser", keywords Bibliothekar; Berufsbild; Ausbildung; Bibliothek.
constexpr int kEdited = 8;
constexpr int kDeleted = 5;  // "Die öffentliche Bibliothek im Wandel der Zeit"
// In the work file (code page 437): Berufsbild and Ausbildung go, Zettelkasten
// and Leseförderung come.
constexpr char kOldKeywordLine[] =
    "Schlagw\x94rter: Bibliothekar; Berufsbild; Ausbildung; Bibliothek";
constexpr char kNewKeywordLine[] = "Schlagw\x94rter: Bibliothekar; Zettelkasten; Lesef\x94rderung";

constexpr char kAdded[] =
    "TY  - BOOK\nTI  - Schrift auf Ton\nAU  - Quandt, Paula\nPY  - 2001\nKW  - Tontafel\n"
    "KW  - Bestandserhaltung\nER  - \n\n"
    "TY  - JOUR\nTI  - Wachs und Griffel\nAU  - Olbrich, Theo\nPY  - 1999\nJO  - Schreibkunde\n"
    "KW  - Wachstafel\nER  - \n\n"
    "TY  - CHAP\nTI  - Bücher aus Blättern\nAU  - Quandt, Paula\nKW  - Palmblatt\n"
    "AB  - Palmblatthandschriften und ihre Erhaltung.\nER  - \n";

// The count of "FINDEN key"'s reply ("   KEY (n)"); 0 when nothing was found.
int Found(const std::string& reply) {
  std::smatch m;
  if (!std::regex_search(reply, m, std::regex(R"(\((\d+)\)\n)"))) return 0;
  return std::stoi(m[1]);
}

TEST(LifeCycle, BuildDeleteEditAddReviseOnTheSample) {
  ScratchDirectory tmp;
  // The sample database as make builds it, with the profile that lets a user
  // delete and edit.
  const std::string sample = QX_SOURCE_DIR "/sample/";
  std::string out;
  ASSERT_EQ(
      RunQxdb("build " + sample + "bibliothekswesen.qxt " + sample + "geschichte.qxt " + sample +
                  "natur_und_technik.qxt " + sample + "buecher.ris " + sample +
                  "zeitschriften.ris --synonyms " + sample +
                  "synonyme.txt --keys keywords,authors --profile editor --capital-keys --out db",
              tmp, &out),
      0)
      << out;
  WriteText(tmp / "new.ris", kAdded);
  const int highest = static_cast<int>(testing::LE16(ReadBytes(tmp / "db/B/ACCESS.QX0"), 4));
  const std::vector<std::string> keys = {"BIBLIOTHEKAR",      "BERUFSBILD",    "AUSBILDUNG",
                                         "ZETTELKASTEN",      "LESEFÖRDERUNG", "VOLKSBILDUNG",
                                         "BESTANDSERHALTUNG", "TONTAFEL",      "WACHSTAFEL",
                                         "PALMBLATT",         "QUANDT"};
  std::string typed;
  for (const std::string& k : keys) typed += "FINDEN " + k + "\n";
  for (int n = 5; n <= highest; ++n) typed += "z " + std::to_string(n) + "\n";
  typed += "BEENDEN\n";
  const std::vector<std::string> before = Replies(Search(tmp, typed));
  ASSERT_EQ(before.size(), keys.size() + (highest - 4) + 1);
  EXPECT_NE(before[keys.size() + kDeleted - 5], "\nDokument nicht gefunden\n\n");

  // löschen, then the hand-over; the editor changes the keyword line; the
  // next start stores the text.
  Search(tmp, "l\xc3\xb6schen " + std::to_string(kDeleted) + "\nJ\nver " + std::to_string(kEdited) +
                  "\n");
  std::string work = testing::ReadText(tmp / "db/B/WORK0.TXT");
  const size_t line = work.find(kOldKeywordLine);
  ASSERT_NE(line, std::string::npos) << work;
  work.replace(line, std::strlen(kOldKeywordLine), kNewKeywordLine);
  WriteText(tmp / "db/B/WORK0.TXT", work);
  Search(tmp, "BEENDEN\n");

  ASSERT_EQ(RunQxdb("add db new.ris --no-revise", tmp, &out, testing::Shown::kAll), 0) << out;
  // Numbered by their first records, above the highest document.
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(out, m, std::regex(R"(3 documents added \(number (\d+) to (\d+)\)\n)")))
      << out;
  const int first = std::stoi(m[1]);
  const int last = std::stoi(m[2]);
  EXPECT_GT(first, highest);
  ASSERT_EQ(RunQxdb("revise db", tmp, &out, testing::Shown::kAll), 0) << out;
  EXPECT_NE(out.find("db: 1 deleted, 1 edited, 3 added"), std::string::npos) << out;

  typed.clear();
  for (const std::string& k : keys) typed += "FINDEN " + k + "\n";
  for (int n = 5; n <= last; ++n) typed += "z " + std::to_string(n) + "\n";
  typed += "BEENDEN\n";
  const std::vector<std::string> after = Replies(Search(tmp, typed));
  ASSERT_EQ(after.size(), keys.size() + (last - 4) + 1);
  const auto count = [&](const std::vector<std::string>& replies, const std::string& key) {
    const size_t i = std::find(keys.begin(), keys.end(), key) - keys.begin();
    return Found(replies[i]);
  };
  const struct {
    const char* key;
    int change;
  } counts[] = {
      {"BIBLIOTHEKAR", 0},       {"BERUFSBILD", -1},    {"AUSBILDUNG", -1},
      {"ZETTELKASTEN", +1},      {"LESEFÖRDERUNG", +1}, {"VOLKSBILDUNG", -1},
      {"BESTANDSERHALTUNG", +1}, {"TONTAFEL", +1},      {"WACHSTAFEL", +1},
      {"PALMBLATT", +1},         {"QUANDT", +2},
  };
  for (const auto& c : counts) {
    EXPECT_EQ(count(after, c.key), count(before, c.key) + c.change) << c.key;
  }
  EXPECT_NE(before[3].find(kNoneFound), std::string::npos) << "ZETTELKASTEN: " << before[3];
  const auto shown = [&](const std::vector<std::string>& replies, int n) {
    return replies.at(keys.size() + n - 5);
  };
  EXPECT_EQ(shown(after, kDeleted), "\nDokument nicht gefunden\n\n");
  EXPECT_NE(shown(after, kEdited).find("Schlagwörter: Bibliothekar; Zettelkasten; Leseförderung"),
            std::string::npos)
      << shown(after, kEdited);
  for (int n = 5; n <= highest; ++n) {
    if (n != kDeleted && n != kEdited) {
      EXPECT_EQ(shown(after, n), shown(before, n)) << n;
    }
  }
  // The three new documents in the order of their source, nothing else new.
  std::vector<std::string> added;
  for (int n = highest + 1; n <= last; ++n) {
    if (shown(after, n) != "\nDokument nicht gefunden\n\n") added.push_back(shown(after, n));
  }
  ASSERT_EQ(added.size(), 3u);
  EXPECT_NE(shown(after, first).find("Schrift auf Ton"), std::string::npos) << added[0];
  EXPECT_NE(added[1].find("Wachs und Griffel"), std::string::npos) << added[1];
  EXPECT_NE(shown(after, last).find("Bücher aus Blättern"), std::string::npos) << added[2];
  EXPECT_EQ(added[2], shown(after, last));

  EXPECT_EQ(RunQxdb("check db", tmp, &out, testing::Shown::kAll), 0) << out;
  ASSERT_EQ(RunQxdb("export db --ris --out after.ris", tmp), 0);
  const std::string exported = testing::ReadText(tmp / "after.ris");
  EXPECT_EQ(exported.find("ID  - " + std::to_string(kDeleted) + "\n"), std::string::npos);
  EXPECT_NE(exported.find("ID  - " + std::to_string(last) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace qxdb
