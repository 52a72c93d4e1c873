// qxdb revise after real runs of qxsuche: a deletion with löschen, a text
// handed over and stored back edited (with and without the labelled
// layout), an edited text deleted afterwards. Afterwards the searches find
// what the documents now say, a deleted document is not found, every
// untouched document shows as before byte for byte, and check is sound. A
// run and the revision exclude each other by the run's lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "qxdb/build/held_database.h"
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

constexpr char kSource[] =
    "TITEL: Haus am See\n"
    "Verfasser: Hartmann, Ilse\n"
    "Schlagwörter: Haus; See\n"
    "\n"
    "Ein Text.\n"
    "TITEL: Bahnhof der Stadt\n"
    "Verfasser: Brenner, Konrad\n"
    "Schlagwörter: Bahnhof; Stadt\n"
    "TITEL: Der Garten\n"
    "Verfasser: Hartmann, Ilse\n"
    "Schlagwörter: Garten; Haus\n"
    "TITEL: Die Brücke\n"
    "Schlagwörter: Brücke; Fluss\n";

// The work file as the editor leaves it: code page 437, CR LF.
const std::string kEditedInLayout =
    "Haus am See\r\nVerfasser: Hartmann, Ilse\r\nSchlagw\x94rter: Haus; Ufer\r\n\x1a";
const std::string kEditedPlain = "Haus am See\r\nnur noch eine Zeile Text\r\n\x1a";

void Build(const ScratchDirectory& tmp) {
  WriteText(tmp / "a.qxt", kSource);
  WriteText(tmp / "syn.txt", "HAUS GEBÄUDE\n");
  std::string err;
  ASSERT_EQ(RunQxdb("build a.qxt --synonyms syn.txt --profile editor --capital-keys "
                    "--keys keywords,authors --out db",
                    tmp, &err),
            0)
      << err;
}

struct Step {
  std::string typed;  // a run of qxsuche
  std::string work;   // then the work file as the editor leaves it, if any
};

TEST(ReviseRun, AfterDeletionsAndReturnedTextsTheSearchFindsWhatTheDocumentsSay) {
  const std::string deleteFive = "l\xc3\xb6schen 5\nJ\n";
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::string summary;
    // FINDEN key after the revision: what its reply shows ("" when nothing is found).
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<int> gone;       // "z n" finds nothing
    std::vector<int> untouched;  // shown as before
  } cases[] = {
      {"deleted with löschen",
       {{"l\xc3\xb6schen 6\nJ\n", ""}},
       "db: 1 deleted, 0 edited, 0 added; index 8 keys\n",
       {{"BAHNHOF", ""},
        {"BRENNER", ""},
        {"STADT", ""},
        {"HAUS", "HAUS (2)"},
        {"GEBÄUDE", "HAUS (2)"}},
       {6},
       {5, 7, 8}},
      {"stored edited, in the layout",
       {{"ver 5\n", kEditedInLayout}, {"BEENDEN\n", ""}},
       "db: 0 deleted, 1 edited, 0 added; index 11 keys\n",
       {{"UFER", "UFER (1)"}, {"SEE", ""}, {"HAUS", "HAUS (2)"}, {"HARTMANN", "HARTMANN (2)"}},
       {},
       {6, 7, 8}},
      {"stored edited, without the layout",
       {{"ver 5\n", kEditedPlain}, {"BEENDEN\n", ""}},
       "db: 0 deleted, 1 edited, 0 added (1 without the labelled layout kept its keys); index "
       "11 keys\n",
       {{"SEE", "SEE (1)"}, {"HAUS", "HAUS (2)"}, {"UFER", ""}},
       {},
       {6, 7, 8}},
      {"stored edited, then deleted",
       {{"ver 5\n", kEditedInLayout}, {deleteFive, ""}},
       "db: 1 deleted, 0 edited, 0 added; index 10 keys\n",
       {{"UFER", ""}, {"SEE", ""}, {"HAUS", "HAUS (1)"}, {"HARTMANN", "HARTMANN (1)"}},
       {5},
       {6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory tmp;
    Build(tmp);
    const std::vector<std::string> before = Replies(Search(tmp, "z 5\nz 6\nz 7\nz 8\nBEENDEN\n"));
    ASSERT_EQ(before.size(), 5u);
    for (const Step& s : c.steps) {
      Search(tmp, s.typed);
      if (!s.work.empty()) {
        ASSERT_TRUE(fs::exists(tmp / "db/B/WORK0.TXT"));
        WriteText(tmp / "db/B/WORK0.TXT", s.work);
      }
    }
    std::string err;
    ASSERT_EQ(RunQxdb("revise db", tmp, &err), 0) << err;
    EXPECT_EQ(testing::ReadText(tmp / "qxdb.out"), c.summary);
    std::string typed = "SYN EIN\n";
    for (const auto& [key, shown] : c.found) typed += "FINDEN " + key + "\n";
    for (int n : c.gone) typed += "z " + std::to_string(n) + "\n";
    for (int n : c.untouched) typed += "z " + std::to_string(n) + "\n";
    const std::vector<std::string> after = Replies(Search(tmp, typed + "BEENDEN\n"));
    ASSERT_EQ(after.size(), 1 + c.found.size() + c.gone.size() + c.untouched.size() + 1);
    size_t at = 1;
    for (const auto& [key, shown] : c.found) {
      const std::string& reply = after[at++];
      EXPECT_NE(reply.find(shown.empty() ? std::string(kNoneFound) : "   " + shown + "\n"),
                std::string::npos)
          << key << ": " << reply;
    }
    for (int n : c.gone) EXPECT_EQ(after[at++], "\nDokument nicht gefunden\n\n") << n;
    for (int n : c.untouched) EXPECT_EQ(after[at++], before[n - 5]) << n;
    EXPECT_EQ(RunQxdb("check db", tmp), 0) << testing::ReadText(tmp / "qxdb.out");
    ASSERT_EQ(RunQxdb("export db --ris --out after.ris", tmp), 0);
    const std::string exported = testing::ReadText(tmp / "after.ris");
    for (int n : c.gone) {
      EXPECT_EQ(exported.find("ID  - " + std::to_string(n) + "\n"), std::string::npos) << n;
    }
  }
}

TEST(ReviseRun, ADocumentStillHandedOverWaitsForItsText) {
  ScratchDirectory tmp;
  Build(tmp);
  Search(tmp, "l\xc3\xb6schen 6\nJ\nver 5\n");
  WriteText(tmp / "db/B/WORK0.TXT", kEditedInLayout);
  Search(tmp, "ver 5\n");  // stores 5's text and hands it over again
  ASSERT_EQ(RunQxdb("revise db", tmp), 0);
  EXPECT_EQ(testing::ReadText(tmp / "qxdb.out"),
            "db: 1 deleted, 0 edited, 0 added; index 8 keys\n"
            "db: document 5 is handed over and left as it is; revise again when the edited "
            "text has come back\n");
  WriteText(tmp / "db/B/WORK0.TXT",
            "Haus am See\r\nVerfasser: Hartmann, Ilse\r\nSchlagw\x94rter: Haus; Insel\r\n\x1a");
  Search(tmp, "BEENDEN\n");
  ASSERT_EQ(RunQxdb("revise db", tmp), 0);
  EXPECT_EQ(testing::ReadText(tmp / "qxdb.out"),
            "db: 0 deleted, 1 edited, 0 added; index 8 keys\n");
  const std::vector<std::string> after =
      Replies(Search(tmp, "FINDEN INSEL\nFINDEN UFER\nFINDEN SEE\nBEENDEN\n"));
  ASSERT_EQ(after.size(), 4u);
  EXPECT_NE(after[0].find("INSEL (1)"), std::string::npos) << after[0];
  EXPECT_NE(after[1].find(kNoneFound), std::string::npos) << after[1];
  EXPECT_NE(after[2].find(kNoneFound), std::string::npos) << after[2];
}

// Every file of the database directory with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().string()] = testing::ReadText(e.path().string());
  }
  return files;
}

TEST(ReviseRun, ARunAndTheRevisionExcludeEachOther) {
  ScratchDirectory tmp;
  Build(tmp);
  Search(tmp, "l\xc3\xb6schen 6\nJ\n");
  const std::string db = tmp / "db";
  // A run holds BOOL.QX0 (and the change register) locked from its start to
  // its end: the revision refuses and changes nothing.
  WriteText(db + "/B/BOOL.QX0", "");
  for (const char* locked : {"B/BOOL.QX0", "B/ACCESS.QX0"}) {
    SCOPED_TRACE(locked);
    const int fd = ::open((db + "/" + locked).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::map<std::string, std::string> files = Files(db);
    std::string err;
    EXPECT_EQ(RunQxdb("revise db", tmp, &err), 1);
    EXPECT_EQ(err, std::string("qxdb: db: a run of qxsuche holds the database (") + locked +
                       " is locked); nothing changed" +
                       (locked[2] == 'B' ? "; try again when it has ended" : "") + "\n");
    EXPECT_EQ(Files(db), files);
    ::close(fd);
  }
  fs::remove(db + "/B/BOOL.QX0");
  // A run started while the revision holds the database is refused by its
  // own lock, as another run's lock refuses it, and changes nothing.
  const std::string refusedByARun = [&] {
    WriteText(db + "/B/BOOL.QX0", "");
    const int fd = ::open((db + "/B/BOOL.QX0").c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string out = Search(tmp, "FINDEN HAUS\nBEENDEN\n");
    ::close(fd);
    fs::remove(db + "/B/BOOL.QX0");
    return out;
  }();
  EXPECT_NE(refusedByARun.find("B:BOOL.QX0 255"), std::string::npos) << refusedByARun;
  {
    HeldDatabase held;
    ASSERT_TRUE(held.Hold(db).ok);
    ASSERT_TRUE(MarkRevisionUnderWay(held).ok);
    const std::map<std::string, std::string> files = Files(db);
    EXPECT_EQ(Search(tmp, "FINDEN HAUS\nBEENDEN\n"), refusedByARun);
    EXPECT_EQ(Files(db), files);
  }
  EXPECT_FALSE(fs::exists(db + "/B/BOOL.QX0")) << "the lock's own file goes with it";
  ASSERT_EQ(RunQxdb("revise db", tmp), 0);
  EXPECT_EQ(testing::ReadText(tmp / "qxdb.out"),
            "db: 1 deleted, 0 edited, 0 added; index 8 keys\n");
}

}  // namespace
}  // namespace qxdb
