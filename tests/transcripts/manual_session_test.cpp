// The scripted session of qxsuche(1), END OF INPUT, run as the page shows it:
// its shell lines are taken from the page, piped into the program on a copy
// of the sample database, and the output the page shows and the save file it
// describes are checked. A change of the page or of the program that parts
// them fails here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_database.h"
#include "support/temp_dir.h"

namespace qxtest {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The roff escapes the page uses in its example blocks, undone.
std::string Unescaped(std::string line) {
  const std::pair<std::string, std::string> escapes[] = {
      {"\\(aq", "'"}, {"\\-", "-"}, {"\\e", "\\"}};
  for (const auto& [escape, text] : escapes) {
    for (size_t at = line.find(escape); at != std::string::npos;
         at = line.find(escape, at + text.size())) {
      line.replace(at, escape.size(), text);
    }
  }
  return line;
}

// The text lines between the comment lines ".\" begin NAME" and ".\" end
// NAME", requests (lines that begin with ".") left out.
std::vector<std::string> MarkedBlock(const std::string& page, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == ".\\\" begin " + name) {
      inside = true;
    } else if (line == ".\\\" end " + name) {
      return lines;
    } else if (inside && (line.empty() || line[0] != '.')) {
      lines.push_back(Unescaped(line));
    }
  }
  ADD_FAILURE() << "qxsuche.1 has no complete block " << name;
  return {};
}

std::vector<std::string> LinesWithoutTrailingBlanks(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

TEST(ManualSession, ThePipedSessionOfTheManualPageSavesItsFileAndEnds) {
  const std::string page = ReadText(QX_SOURCE_DIR "/man/qxsuche.1");
  const std::vector<std::string> session = MarkedBlock(page, "session");
  const std::vector<std::string> shown = MarkedBlock(page, "output");
  ASSERT_FALSE(session.empty());
  ASSERT_FALSE(shown.empty());

  TempDir dir;
  std::filesystem::copy(QX_BINARY_DIR "/sample-database", dir.PathOf("qx"),
                        std::filesystem::copy_options::recursive);
  std::string script;
  for (const std::string& line : session) script += line + "\n";
  dir.Write("session.sh", script);
  const std::string command = "cd '" + dir.path() +
                              "' && PATH='" QX_BINARY_DIR
                              "':\"$PATH\" timeout 60 sh session.sh </dev/null >out 2>err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err");
  EXPECT_EQ(dir.Read("err"), "");

  // Behind the banner, the help screen and the line end that opens the
  // first prompt, the output the page shows.
  const std::string output = dir.Read("out");
  const std::string started = Utf8(kBanner + kHelp) + "\n";
  ASSERT_EQ(output.substr(0, started.size()), started);
  EXPECT_EQ(LinesWithoutTrailingBlanks(output.substr(started.size())), shown);

  // The leading text, in capitals, then the three documents; every further
  // byte of the last record is the fill.
  const std::string saved = dir.Read("qx/B/SAVE0007.QX0");
  const std::string lead =
      "B\x9A"
      "CHER \x9A"
      "BER BIBLIOTHEKEN\r\n";
  EXPECT_EQ(saved.substr(0, lead.size()), lead);
  size_t at = lead.size() - 2;
  for (const std::string title : {"Bibliographie der deutschsprachigen Bibliographien 1945-1955",
                                  "Bestandserhaltung in wissenschaftlichen Bibliotheken",
                                  "Einf\x81hrung in die Bibliographie"}) {
    at = saved.find("\r\n" + title + "\r\n", at);
    ASSERT_NE(at, std::string::npos) << title;
  }
  ASSERT_EQ(saved.size() % 128, 0u);
  const size_t end = saved.find_last_not_of('\x1A');
  EXPECT_EQ(saved.substr(end - 1, 2), "\r\n");

  EXPECT_EQ(dir.Read("qx/QX1.BAT"), kMenuBatch);
  std::vector<std::string> left;
  for (const std::string& f : dir.Files()) {
    if (f.rfind("qx/", 0) == 0) left.push_back(f);
  }
  EXPECT_EQ(left, (std::vector<std::string>{"qx/B/ACCESS.QX0", "qx/B/DOC.QX0", "qx/B/DUMMY1.QX0",
                                            "qx/B/INV.QX0", "qx/B/SAVE0007.QX0", "qx/B/TERM.QX0",
                                            "qx/QX1.BAT", "qx/QXSYS.COM"}));
}

// The dialogue README.md shows, typed into the program on a copy of the
// sample database: the block's prompt lines give the commands, and without
// the echo of a terminal each answer follows its prompt on the same line.
TEST(ManualSession, TheReadmeDialogueIsWhatTheSampleDatabaseAnswers) {
  const std::string readme = ReadText(QX_SOURCE_DIR "/README.md");
  const size_t section = readme.find("## A dialogue");
  ASSERT_NE(section, std::string::npos);
  const size_t open = readme.find("```\n", section);
  ASSERT_NE(open, std::string::npos);
  const size_t close = readme.find("```\n", open + 4);
  ASSERT_NE(close, std::string::npos);
  const std::string prompt = "Datenplatte: B. Befehl eingeben: ";
  std::string input;
  std::string shown;
  std::istringstream block(readme.substr(open + 4, close - open - 4));
  for (std::string line; std::getline(block, line);) {
    if (line.rfind(prompt, 0) == 0) {
      input += line.substr(prompt.size()) + "\n";
      shown += prompt;
    } else {
      shown += line + "\n";
    }
  }
  ASSERT_NE(input.find("ZEIGEN"), std::string::npos) << input;

  TempDir dir;
  std::filesystem::copy(QX_BINARY_DIR "/sample-database", dir.PathOf("qx"),
                        std::filesystem::copy_options::recursive);
  dir.Write("input", input);
  const std::string command =
      "cd '" + dir.path() + "' && timeout 60 '" QX_BINARY_DIR "/qxsuche' qx <input >out 2>err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err");
  const std::string output = dir.Read("out");
  const std::string started = Utf8(kBanner + kHelp) + "\n";
  ASSERT_EQ(output.substr(0, started.size()), started);
  EXPECT_EQ(LinesWithoutTrailingBlanks(output.substr(started.size())),
            LinesWithoutTrailingBlanks(shown));
}

}  // namespace
}  // namespace qxtest
