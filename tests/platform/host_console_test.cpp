#include "platform/host_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/console_line.h"

namespace qx {
namespace {

// A host console over temporary files: the typed bytes in, the written bytes out.
class HostConsoleTest : public ::testing::Test {
 protected:
  void Type(const std::string& bytes) {
    Close();
    in = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), in);
    std::rewind(in);
    out = std::tmpfile();
    console = std::make_unique<HostConsole>(in, out);
  }

  ~HostConsoleTest() override { Close(); }

  void Close() {
    console.reset();
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
    in = out = nullptr;
  }

  std::string Written() {
    std::fflush(out);
    std::string bytes;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) bytes += static_cast<char>(c);
    return bytes;
  }

  std::vector<std::string> ReadAll() {
    std::vector<std::string> lines;
    for (std::string line; console->ReadLine(line);) lines.push_back(line);
    return lines;
  }

  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  std::unique_ptr<HostConsole> console;
};

TEST_F(HostConsoleTest, TypedUtf8BecomesCodePage437) {
  Type(
      "HAUS\n"
      "l\xC3\xB6schen M\xC3\xBCller\r\n"  // ö ü, CR before LF dropped
      "A\x94"
      "B\n"  // not UTF-8: kept as the byte
      "1\xE2\x82\xAC"
      "2\n"     // the euro sign is not in the code page
      "A\rB\n"  // a CR elsewhere stays
      "\n"
      "last");  // a last line without its LF
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"HAUS", "l\x94schen M\x81ller",
                                                 "A\x94"
                                                 "B",
                                                 "12", "A\rB", "", "last"}));
  EXPECT_TRUE(console->InputEnded());
}

TEST_F(HostConsoleTest, EndedInputGivesEmptyLinesForEver) {
  Type("ONE\n");
  std::string line;
  EXPECT_TRUE(console->ReadLine(line));
  EXPECT_FALSE(console->InputEnded());
  for (int i = 0; i < 3; ++i) {
    line = "stale";
    EXPECT_FALSE(console->ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(console->InputEnded());
  }
  EXPECT_EQ(ReadConsoleLine(*console, 80), "");
}

TEST_F(HostConsoleTest, EightyCharactersCountInCodePage437) {
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += "\xC3\xB6";  // 100 times ö, 200 bytes
  Type(typed + "\nNEXT\n");
  EXPECT_EQ(ReadConsoleLine(*console, 80), std::string(80, '\x94'));
  EXPECT_EQ(ReadConsoleLine(*console, 80), "NEXT");
}

TEST_F(HostConsoleTest, OutputIsUtf8AndFlushedBeforeEveryRead) {
  Type("J\n");
  console->Write("Befehl eingeben: \x94");
  console->WriteRaw("\x1B[2J\x94");
  std::string line;
  console->ReadLine(line);
  EXPECT_EQ(Written(), "Befehl eingeben: \xC3\xB6\x1B[2J\x94");
}

TEST_F(HostConsoleTest, EveryHighByteRoundTrips) {
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b) all += static_cast<char>(b);
  Type("");
  console->WriteLine(all);
  console->Flush();
  const std::string utf8 = Written();
  EXPECT_EQ(utf8.substr(0, 4), "\xC3\x87\xC3\xBC");  // Ç ü
  Type(utf8);
  std::string line;
  ASSERT_TRUE(console->ReadLine(line));
  EXPECT_EQ(line, all);
}

// The runs of a session share their input: a run must leave the input just
// behind the last line it took, also when it reads a file a piece at a time.
TEST_F(HostConsoleTest, AReadLineLeavesTheInputBehindItsLineEnd) {
  const std::string longLine(5000, 'L');  // longer than a piece and than what is kept
  Type("ONE\n\n" + longLine + "\nLAST");
  const int fd = fileno(in);
  struct Expected {
    std::string line;
    off_t position;
  };
  const std::vector<Expected> expected = {
      {"ONE", 4}, {"", 5}, {std::string(4096, 'L'), 5 + 5001}, {"LAST", 5 + 5001 + 4}};
  for (const Expected& e : expected) {
    std::string line;
    ASSERT_TRUE(console->ReadLine(line));
    EXPECT_EQ(line, e.line) << "line ending at " << e.position;
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), e.position);
  }
  std::string line;
  EXPECT_FALSE(console->ReadLine(line));
  EXPECT_TRUE(console->InputEnded());
}

// Input that is no file (a pipe) is read byte by byte and left the same way.
TEST_F(HostConsoleTest, APipeIsLeftBehindTheLineTaken) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string typed = "ONE\nTWO\n";
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  std::FILE* pipeIn = ::fdopen(fds[0], "r");
  ASSERT_NE(pipeIn, nullptr);
  std::setvbuf(pipeIn, nullptr, _IONBF, 0);
  out = std::tmpfile();
  {
    HostConsole piped(pipeIn, out);
    std::string line;
    ASSERT_TRUE(piped.ReadLine(line));
    EXPECT_EQ(line, "ONE");
  }
  char rest[16] = {};
  EXPECT_EQ(::read(fds[0], rest, sizeof rest), 4);
  EXPECT_EQ(std::string(rest, 4), "TWO\n");
  std::fclose(pipeIn);
}

}  // namespace
}  // namespace qx
