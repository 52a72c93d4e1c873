// One run per data drive: a second run on a database that another run has
// open is refused at its history file and leaves the database as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/transcript.h"
#include "transcripts/run_database.h"

namespace qxtest {
namespace {

// A run in dir that waits at its prompt until its input is closed.
struct WaitingRun {
  explicit WaitingRun(const std::string& dir) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const std::string out = dir + "/../stdout";
    pid = ::fork();
    if (pid == 0) {
      const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(dir.c_str()) != 0 || ::dup2(pipeFds[0], 0) < 0 || ::dup2(outFd, 1) < 0) {
        ::_exit(126);
      }
      ::close(pipeFds[1]);
      const std::string program = std::string(QX_BINARY_DIR) + "/qxsuche";
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[0]);
    input = pipeFds[1];
    outputPath = out;
  }

  bool ReachedPrompt() const {
    for (int i = 0; i < 500; ++i) {
      std::FILE* f = std::fopen(outputPath.c_str(), "rb");
      std::string text;
      if (f != nullptr) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
      }
      if (text.find("Befehl eingeben: ") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Ends the input: the prompt takes it as BEENDEN.
  int Finish() {
    ::close(input);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;
  int input = -1;
  std::string outputPath;
};

TEST(OneRunPerDrive, ASecondRunOnTheSameDatabaseIsRefusedAndTouchesNothing) {
  // The first run's directory, laid out by a transcript case that never runs.
  TempDir first;
  first.MakeDirectory("run");
  for (const auto& [rel, bytes] : BuiltDatabase()) first.Write("run/" + rel, bytes);
  WaitingRun waiting(first.PathOf("run"));
  ASSERT_TRUE(waiting.ReachedPrompt());
  const std::vector<std::string> database = {"B/BOOL.QX0", "B/DOC.QX0",    "B/ACCESS.QX0",
                                             "B/TERM.QX0", "B/DUMMY1.QX0", "B/INV.QX0"};
  std::map<std::string, std::string> before;
  for (const std::string& rel : database) before[rel] = first.Read("run/" + rel);

  TranscriptCase second;
  second.files = {{"QXSYS.COM", BuiltDatabase().at("QXSYS.COM")}};
  const std::string drive = first.PathOf("run/B");
  second.setup = [drive](const std::string& dir) {
    std::filesystem::create_directory_symlink(drive, dir + "/B");
  };
  second.input = "\nBEENDEN\n";
  const TranscriptResult r = RunTranscript(second);
  EXPECT_TRUE(SameText(Utf8(kBanner +
                            "Fehler beim \x99"
                            "ffnen der Datei: B:BOOL.QX0 255\n" +
                            kWait),
                       r.output));
  EXPECT_EQ(r.exitStatus, 1);
  ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
  for (const std::string& rel : database) {
    EXPECT_TRUE(first.Read("run/" + rel) == before[rel]) << rel << " changed";
  }

  EXPECT_EQ(waiting.Finish(), 0);
  EXPECT_FALSE(first.Exists("run/B/BOOL.QX0")) << "the first run closed as usual";
}

// The same database reached through another directory whose drive holds
// links to the files themselves: by hard links the second run finds the
// change register held; links of the other kind are no files to it. Either
// way it is refused with the open error of that file and writes nothing.
TEST(OneRunPerDrive, ASecondRunThroughLinksToTheFilesIsRefusedAndTouchesNothing) {
  struct Case {
    const char* name;
    bool hardLinks;
    std::string refused;
  };
  for (const Case& c :
       {Case{"hard links", true, "B:ACCESS.QX0"}, Case{"symbolic links", false, "B:DOC.QX0"}}) {
    SCOPED_TRACE(c.name);
    TempDir first;
    first.MakeDirectory("run");
    for (const auto& [rel, bytes] : BuiltDatabase()) first.Write("run/" + rel, bytes);
    WaitingRun waiting(first.PathOf("run"));
    ASSERT_TRUE(waiting.ReachedPrompt());
    const std::vector<std::string> shared = {"B/DOC.QX0", "B/ACCESS.QX0", "B/TERM.QX0",
                                             "B/DUMMY1.QX0", "B/INV.QX0"};
    std::map<std::string, std::string> before;
    for (const std::string& rel : shared) before[rel] = first.Read("run/" + rel);
    before["B/BOOL.QX0"] = first.Read("run/B/BOOL.QX0");

    TranscriptCase second;
    second.files = {{"QXSYS.COM", BuiltDatabase().at("QXSYS.COM")}};
    const std::string database = first.PathOf("run");
    second.setup = [&](const std::string& dir) {
      std::filesystem::create_directory(dir + "/B");
      for (const std::string& rel : shared) {
        if (c.hardLinks) {
          std::filesystem::create_hard_link(database + "/" + rel, dir + "/" + rel);
        } else {
          std::filesystem::create_symlink(database + "/" + rel, dir + "/" + rel);
        }
      }
    };
    second.input = "\nBEENDEN\n";
    const TranscriptResult r = RunTranscript(second);
    const std::string report = Utf8(
        "Fehler beim \x99"
        "ffnen der Datei: " +
        c.refused + " 255\n" + kWait);
    EXPECT_TRUE(r.output.ends_with(report)) << r.output;
    EXPECT_EQ(r.exitStatus, 1);
    ExpectFileBytes(r, "QX1.BAT", kMenuBatch);
    EXPECT_FALSE(r.Exists("B/BOOL.QX0"));
    for (const auto& [rel, bytes] : before) {
      EXPECT_TRUE(first.Read("run/" + rel) == bytes) << rel << " changed";
    }
    EXPECT_EQ(waiting.Finish(), 0);
  }
}

}  // namespace
}  // namespace qxtest
