// Where qxdb writes: a build replaces its --out directory only when that
// holds nothing but a database's own files and none of the build's sources,
// and an export never writes into the database it reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tools/qxdb/qxdb_process.h"
#include "tools/qxdb/scratch_directory.h"

namespace qxdb {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunQxdb;
using testing::ScratchDirectory;
using testing::Tree;
using testing::WriteText;

// Runs qxdb on small databases in scratch directories and checks which output places it refuses.
// The refusal cases share one course: build a database, alter the directory, take a Tree snapshot,
// run the command, then expect exit status 1, a given message and an unchanged Tree. The snapshot
// has to come after the alteration and before the command, or it would not show what the command
// touched. Counter-cases show that a permitted build or export still goes through.
constexpr char kSource[] = "TITEL: Haus\nSTICHWORTE: Haus\n";

TEST(BuildOutput, RefusesADirectoryWithFilesNotItsOwnOrTheSourcesAndTouchesNothing) {
  const struct {
    const char* name;
    // Runs after the first build, so it can add to, move or link the files of a finished db.
    std::function<void(const ScratchDirectory&)> setup;
    const char* args;
    // Only the beginning of the expected output, so a case may leave out the rest of the line.
    const char* message;
  } cases[] = {
      {"the current directory, which holds the source",
       [](const ScratchDirectory& t) {
         // Gives the scratch directory itself the look of a database, with B and QXSYS.COM, so
         // that the source lying in it is what the build objects to.
         fs::create_directory(t / "B");
         WriteText(t / "QXSYS.COM", std::string(1280, 'B'));
       },
       "build a.qxt --out .",
       "qxdb: a.qxt lies inside ., which the build replaces whole; write the database elsewhere\n"},
      {"a source in the drive directory",
       [](const ScratchDirectory& t) { fs::rename(t / "a.qxt", t / "db/B/a.qxt"); },
       "build db/B/a.qxt --out db", "qxdb: db/B/a.qxt lies inside db"},
      {"the synonym file inside",
       [](const ScratchDirectory& t) { WriteText(t / "db/syn.txt", "HAUS HEIM\n"); },
       "build a.qxt --synonyms db/syn.txt --out db", "qxdb: db/syn.txt lies inside db"},
      {"a source linked into it",
       [](const ScratchDirectory& t) {
         // The source takes the name of a save file, which a database may hold, so a check for
         // foreign names would not notice it. The path a.qxt leads into db only once the link is
         // followed.
         fs::rename(t / "a.qxt", t / "db/B/SAVE0001.QX0");
         fs::create_symlink("db/B/SAVE0001.QX0", t / "a.qxt");
       },
       "build a.qxt --format qxt --out db", "qxdb: a.qxt lies inside db"},
      {"a source hard-linked into it",
       [](const ScratchDirectory& t) {
         // Neither path leads to the other here, and following links does not help: only the
         // identity of the file shows that a.qxt and SAVE0001.QX0 are the same.
         fs::create_hard_link(t / "a.qxt", t / "db/B/SAVE0001.QX0");
       },
       "build a.qxt --out db", "qxdb: a.qxt lies inside db"},
      {"a foreign file beside QXSYS.COM",
       [](const ScratchDirectory& t) { WriteText(t / "db/notes.txt", "mine\n"); },
       "build a.qxt --out db",
       "qxdb: db: holds notes.txt, which is not a file of a database; not replaced\n"},
      {"a foreign file in the drive directory",
       [](const ScratchDirectory& t) { WriteText(t / "db/B/brief.doc", "mine\n"); },
       "build a.qxt --out db",
       "qxdb: db: holds B/brief.doc, which is not a file of a database; not replaced\n"},
      {"a folder of its own", [](const ScratchDirectory& t) { fs::create_directory(t / "db/C"); },
       "build a.qxt --out db", "qxdb: db: holds C, which is not a file of a database"},
      {"a link in place of a database file",
       [](const ScratchDirectory& t) { fs::create_symlink("../../a.qxt", t / "db/B/BOOL.QX0"); },
       "build b.qxt --out db", "qxdb: db: holds B/BOOL.QX0, which is not a file of a database"},
      {"the directory a link",
       [](const ScratchDirectory& t) { fs::create_directory_symlink("db", t / "link"); },
       "build a.qxt --out link",
       "qxdb: link: is a symbolic link; give the directory itself as --out\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", kSource);
    WriteText(tmp / "b.qxt", kSource);
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0) << c.name;
    c.setup(tmp);
    const auto before = Tree(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb(c.args, tmp, &err), 1) << c.name;
    // Position 0 means that the refusal is the first thing printed, with nothing reported before
    // it.
    EXPECT_EQ(err.find(c.message), 0u) << c.name << ": " << err;
    EXPECT_EQ(Tree(tmp.path()), before) << c.name;
  }
}

TEST(BuildOutput, ReplacesADatabaseWithTheFilesOfItsRuns) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", kSource);
  WriteText(tmp / "b.qxt", "TITEL: Hof\nSTICHWORTE: Hof\n");
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  // Six names that count as a database's own, among them a save file in lower case. None of them
  // may make the build speak of a foreign file.
  for (const char* name :
       {"QX1.BAT", "B/BOOL.QX0", "B/DUMMY1.QX0", "B/WORK0.TXT", "B/WORK0.TXT$", "B/save0001.qx0"}) {
    WriteText(tmp / ("db/" + std::string(name)), "of a run");
  }
  std::string err;
  // --replace is needed because BOOL.QX0 counts as work, which a plain build refuses to discard.
  ASSERT_EQ(RunQxdb("build b.qxt --out db --replace", tmp, &err), 0) << err;
  // Any of the six files left behind would raise the count above five.
  EXPECT_EQ(Tree(tmp / "db").size(), 5u) << "only the new database's files";
  const std::vector<uint8_t> doc = ReadBytes(tmp / "db/B/DOC.QX0");
  // "Hof" occurs in b.qxt alone, so finding it shows that the documents were replaced and not
  // merely the stray files removed.
  EXPECT_NE(std::string(doc.begin(), doc.end()).find("Hof"), std::string::npos);
}

// Sets the 16-bit word at `at` of a file.
void PatchWord(const std::string& path, size_t at, uint16_t value) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  // A failed ASSERT leaves only this function: the file stays unpatched and the calling test runs
  // on.
  ASSERT_GE(bytes.size(), at + 2);
  // Low byte first: the value 5 is stored as 05 00.
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
  testing::WriteBytes(path, bytes);
}

TEST(BuildOutput, RefusesToDiscardTheWorkADatabaseHoldsUnlessToldToReplaceIt) {
  // generate refuses it too, and has no --replace.
  const struct {
    const char* name;
    // Puts one kind of work into the fresh database, and only one, so that the refusal can be
    // traced to it.
    std::function<void(const ScratchDirectory&)> work;
    const char* listed;
  } cases[] = {
      {"a save file",
       [](const ScratchDirectory& t) { WriteText(t / "db/B/SAVE0001.QX0", "saved"); },
       "1 save file (B/SAVE0001.QX0)"},
      {"register entries",
       [](const ScratchDirectory& t) {
         std::vector<uint8_t> access = ReadBytes(t / "db/B/ACCESS.QX0");
         // Makes room for a second block of 512 bytes, where the register entry below is placed.
         access.resize(1024, 0);
         // Entry 1: document 5 deleted.
         access[512] = 5;
         access[516] = 1;
         access[518] = 'D';
         access[519] = 'U';
         testing::WriteBytes(t / "db/B/ACCESS.QX0", access);
         // Sets the count of entries in the first word. It must follow WriteBytes, since access
         // still holds the old word and would write it back.
         PatchWord(t / "db/B/ACCESS.QX0", 0, 1);
       },
       "1 change-register entry"},
      {"a replacement text",
       [](const ScratchDirectory& t) {
         std::vector<uint8_t> term = ReadBytes(t / "db/B/TERM.QX0");
         // No text is written: bringing the file to 512 bytes, with 0x1A wherever it grows, is
         // enough for the build to report replacement texts.
         term.resize(512, 0x1A);
         testing::WriteBytes(t / "db/B/TERM.QX0", term);
       },
       "replacement texts in TERM.QX0"},
      {"a hand-over", [](const ScratchDirectory& t) { PatchWord(t / "db/B/ACCESS.QX0", 12, 5); },
       "document 5 handed over to the editor (hand-over slot 0)"},
      {"a kept history", [](const ScratchDirectory& t) { WriteText(t / "db/B/BOOL.QX0", "h"); },
       "the search history B/BOOL.QX0"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", kSource);
    WriteText(tmp / "b.qxt", "TITEL: Hof\nSTICHWORTE: Hof\n");
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    c.work(tmp);
    const std::map<std::string, std::string> before = Tree(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb("build b.qxt --out db", tmp, &err), 1) << c.name;
    EXPECT_NE(err.find("qxdb: db: the database holds work a rebuild would lose: "),
              std::string::npos)
        << c.name << ": " << err;
    EXPECT_NE(err.find(c.listed), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find("qxdb add db SOURCE..."), std::string::npos) << err;
    EXPECT_NE(err.find("--replace"), std::string::npos) << err;
    // The same snapshot serves the build and the generate below. Both refusals must come before
    // the --replace run, which removes the work they are tested on.
    EXPECT_EQ(Tree(tmp.path()), before) << c.name << ": nothing changed";

    EXPECT_EQ(RunQxdb("generate --documents 3 --keywords 5 --seed 1 --out db", tmp, &err), 1)
        << c.name;
    EXPECT_NE(err.find(c.listed), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(Tree(tmp.path()), before) << c.name << ": nothing generated over it";

    // The same command with --replace added succeeds, so the work alone was the reason for the
    // refusal.
    ASSERT_EQ(RunQxdb("build b.qxt --out db --replace", tmp, &err), 0) << c.name << ": " << err;
    const std::vector<uint8_t> doc = ReadBytes(tmp / "db/B/DOC.QX0");
    EXPECT_NE(std::string(doc.begin(), doc.end()).find("Hof"), std::string::npos) << c.name;
    EXPECT_EQ(Tree(tmp / "db").size(), 5u) << c.name << ": the work is gone";
  }
}

TEST(BuildOutput, WithSplitEveryFurtherDatabaseKeepsItsWorkToo) {
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", kSource);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  // Made by a separate build under the name that --split gives to a second database. The source
  // fits into db alone, yet db-2 is still examined.
  ASSERT_EQ(RunQxdb("build a.qxt --out db-2", tmp), 0);
  WriteText(tmp / "db-2/B/SAVE0001.QX0", "saved");
  const std::map<std::string, std::string> before = Tree(tmp.path());
  std::string err;
  EXPECT_EQ(RunQxdb("build a.qxt --out db --split", tmp, &err), 1);
  EXPECT_EQ(err.find("qxdb: db-2: the database holds work a rebuild would lose: 1 save file"), 0u)
      << err;
  // db holds no work and could have been replaced; its unchanged files show that db-2 is checked
  // before anything is written.
  EXPECT_EQ(Tree(tmp.path()), before);
}

TEST(ExportOutput, NeverWritesIntoTheDatabaseItReads) {
  const struct {
    const char* name;
    const char* out;
  } cases[] = {
      {"a database file", "db/B/DOC.QX0"},
      {"a new file in the drive directory", "db/B/x.ris"},
      {"a new file beside QXSYS.COM", "db/x.ris"},
      {"through a dot-dot", "elsewhere/../db/B/TERM.QX0"},
      {"through the drive directory's link", "data/INV.QX0"},
      {"a link to a database file", "link.ris"},
      {"a hard link to a database file", "hard.ris"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", kSource);
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    // Must exist for elsewhere/../db to resolve, as the system looks up each part of a path.
    fs::create_directory(tmp / "elsewhere");
    // The drive directory lies elsewhere, reached by a link.
    fs::rename(tmp / "db/B", tmp / "data");
    // The target is relative to db, where the link lies, so it means data beside db. From here on
    // data/INV.QX0 is a database file although its path never mentions db.
    fs::create_directory_symlink("../data", tmp / "db/B");
    fs::create_symlink("data/ACCESS.QX0", tmp / "link.ris");
    // No link is left to follow in this case; hard.ris is ACCESS.QX0 under a second name.
    fs::create_hard_link(tmp / "data/ACCESS.QX0", tmp / "hard.ris");
    const auto before = Tree(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb(std::string("export db --ris --out ") + c.out, tmp, &err), 1) << c.name;
    // The whole output is compared, and the path appears in it as it was typed, not as it
    // resolves.
    EXPECT_EQ(err, std::string("qxdb: ") + c.out +
                       " lies inside the database db, which the export reads; write it "
                       "elsewhere\n")
        << c.name;
    EXPECT_EQ(Tree(tmp.path()), before) << c.name;
  }
  ScratchDirectory tmp;
  WriteText(tmp / "a.qxt", kSource);
  ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
  // Guards against comparing paths as plain text, by which db.ris would seem to lie in db.
  EXPECT_EQ(RunQxdb("export db --ris --out db.ris", tmp), 0) << "a name that only begins alike";
}

// An export to a FIFO, a link or a device such as /dev/stdout would be
// renamed over it, replacing the node with a plain file: each is refused
// and left as it was, and no staged file stays behind.
TEST(ExportOutput, NeverReplacesAnOutputThatIsNoRegularFile) {
  const struct {
    const char* name;
    const char* command;
    const char* out;
    // The beginning of the output. For generate it holds the path twice, as the reason is set
    // behind a message of its own.
    const char* refused;
  } cases[] = {
      {"export to a FIFO", "export db --ris --out ", "fifo",
       "qxdb: fifo: is a device, FIFO or socket"},
      {"export to a link", "export db --ris --out ", "link", "qxdb: link: is a symbolic link"},
      {"export to a dangling link", "export db --ris --out ", "dangling",
       "qxdb: dangling: is a symbolic link"},
      {"generate to a link", "generate --documents 3 --keywords 5 --seed 1 --export ", "link.qxt",
       "qxdb: link.qxt: cannot write the export: link.qxt: is a symbolic link"},
  };
  for (const auto& c : cases) {
    ScratchDirectory tmp;
    WriteText(tmp / "a.qxt", kSource);
    ASSERT_EQ(RunQxdb("build a.qxt --out db", tmp), 0);
    // The target of two links; its text would change in the Tree if an export wrote through one of
    // them.
    WriteText(tmp / "other.txt", "kept");
    // Nobody reads from this FIFO, so an ordinary open for writing would block; the refusal has to
    // come before that.
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
    fs::create_symlink("other.txt", tmp / "link");
    fs::create_symlink("other.txt", tmp / "link.qxt");
    // The target does not exist, so a test that follows links would take the name for free.
    fs::create_symlink("nowhere.txt", tmp / "dangling");
    const auto before = Tree(tmp.path());
    std::string err;
    EXPECT_EQ(RunQxdb(std::string(c.command) + c.out, tmp, &err), 1) << c.name;
    EXPECT_EQ(err.rfind(c.refused, 0), 0u) << c.name << ": " << err;
    EXPECT_EQ(Tree(tmp.path()), before) << c.name;
    // symlink_status looks at the node itself, so a plain file put in its place would be noticed.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(tmp / "fifo"))) << c.name;
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(tmp.path())) {
      // Looks for the mark of a staged file anywhere in the name, among the direct entries of the
      // scratch directory, where these outputs would lie.
      if (e.path().filename().string().find(".qxdb-") != std::string::npos) {
        left.push_back(e.path().filename().string());
      }
    }
    EXPECT_TRUE(left.empty()) << c.name;
  }
}

}  // namespace
}  // namespace qxdb
