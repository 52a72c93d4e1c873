// Links planted in the database: every file the program opens, creates,
// renames or removes in the drive directory or the current directory,
// standing there as a symbolic link to a file elsewhere (or to nowhere), is
// refused with the report of a failed open, and nothing behind the link is
// read, written or created.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/database_fixture.h"
#include "support/transcript.h"
#include "transcripts/carried_history.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

const std::string kOpenFailed =
    "Fehler beim \x99"
    "ffnen der Datei: ";
const std::string kPrivate = "private text\r\n";

DatabaseOptions Documents() {
  DatabaseOptions o;
  o.system.keepLowerCase = true;  // "ver" stays lower case
  o.documents = {{5, "FUENF\r\nalt\r\n"}, {6, "SECHS\r\n"}};
  return o;
}

// A start after a hand-over of document 5 whose work file is to be stored.
Files AfterHandOver() {
  DatabaseOptions o = Documents();
  o.slots[0] = {5, 0, 2};
  Files files = MinimalDatabase(o);
  files["B/BOOL.QX0"] = CarriedHistory({{1, "", {5, 6}}}, 2);
  files["B/DUMMY1.QX0"] = std::string(5 * 256, '\0');
  return files;
}

TEST(PlantedLinkRun, EveryFileThatIsALinkIsRefused) {
  struct Case {
    const char* name;
    std::string link;   // where the link stands
    bool targetExists;  // a file of someone else's, or a link to nowhere
    Files files;
    std::string input;
    std::string reported;  // the file named in the report
  };
  const Files plain = MinimalDatabase(Documents());
  const Case cases[] = {
      {"the work file's temporary name", "B/WORK0.TXT$", false, plain, "ver 5\n\n",
       kOpenFailed + "B:WORK0.TXT 255"},
      {"the work file, to be replaced", "B/WORK0.TXT", false, plain, "ver 5\n\n",
       kOpenFailed + "B:WORK0.TXT 255"},
      {"the returned work file", "B/WORK0.TXT", true, AfterHandOver(), "\n\n",
       kOpenFailed + "B:WORK0.TXT 255"},
      {"the exit batch file", "QX1.BAT", false, plain, "BEENDEN\n\n", kOpenFailed + "QX1.BAT 255"},
      {"the history file", "B/BOOL.QX0", false, plain, "\n", kOpenFailed + "B:BOOL.QX0 255"},
      {"DUMMY1.QX0", "B/DUMMY1.QX0", false, plain, "\n\n", kOpenFailed + "B:DUMMY1.QX0 255"},
      {"a save file to be created", "B/SAVE0001.QX0", false, plain, "ABSP 5\n1\nN\nJ\n\n",
       kOpenFailed + "B:SAVE0001.QX0 255"},
      {"a save file to be extended", "B/SAVE0001.QX0", true, plain, "ABSP 5\n1\nJ\n\n",
       kOpenFailed + "B:SAVE0001.QX0 255"},
      {"the index", "B/INV.QX0", true, plain, "\n\n", kOpenFailed + "B:INV.QX0 255"},
      {"the configuration", "QXSYS.COM", true, plain, "\n",
       "Schreib/Lesefehler auf Datei: QXSYS.COM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TranscriptCase t;
    t.files = c.files;
    // The target keeps the bytes of the database's own file where there is
    // one, so that only the link makes the difference.
    const std::string target = c.files.count(c.link) ? c.files.at(c.link) : kPrivate;
    t.files.erase(c.link);
    std::string targetPath;
    t.setup = [&](const std::string& dir) {
      targetPath = dir + "/../elsewhere";
      if (c.targetExists) {
        std::FILE* f = std::fopen(targetPath.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(target.data(), 1, target.size(), f);
        std::fclose(f);
      }
      std::filesystem::create_symlink(targetPath, dir + "/" + c.link);
    };
    t.input = c.input;
    const TranscriptResult r = RunTranscript(t);
    EXPECT_NE(r.output.find(Utf8(c.reported) + "\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.exitStatus, 1);
    if (c.link != "QX1.BAT") ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    EXPECT_TRUE(std::filesystem::is_symlink(r.dir + "/" + c.link)) << "the link stays";
    if (c.targetExists) {
      ExpectFileBytes(r, "../elsewhere", target);
    } else {
      EXPECT_FALSE(std::filesystem::exists(targetPath)) << "nothing made behind the link";
    }
    for (const std::string& f : r.Files()) EXPECT_FALSE(f.ends_with("$")) << f;
    if (c.files.count("B/BOOL.QX0")) {
      // Nothing was stored: the hand-over waits for the next start.
      ExpectFileBytes(r, "B/TERM.QX0", c.files.at("B/TERM.QX0"));
      ExpectFileBytes(r, "B/ACCESS.QX0", c.files.at("B/ACCESS.QX0"));
      ExpectFileBytes(r, "B/BOOL.QX0", c.files.at("B/BOOL.QX0"));
    } else if (c.link != "B/BOOL.QX0") {
      ExpectFileBytes(r, "B/ACCESS.QX0", c.files.at("B/ACCESS.QX0"));
    }
  }
}

}  // namespace
}  // namespace qxtest
