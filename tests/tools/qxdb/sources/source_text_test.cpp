/*
 * Checks SourceText, which hands out a source by lines or by pieces, either from decoded text or
 * from a stream that it decodes as it reads. Reading the whole text sets the expected result, and
 * streams read in small pieces must match it. When a stream fails, the text simply ends, so the
 * loops below stop as they do at a normal end and only status() tells the two apart.
 */
#include "qxdb/sources/source_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "qxdb/sources/source_shape.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// Each line is copied into a string of its own, so the result does not depend on how long the view
// stays valid.
std::vector<std::string> LinesOf(SourceText& text) {
  std::vector<std::string> lines;
  for (std::string_view line; text.NextLine(line);) lines.emplace_back(line);
  return lines;
}

std::string PiecesOf(SourceText& text) {
  std::string whole;
  for (std::string_view piece; text.NextPiece(piece);) whole += piece;
  return whole;
}

// A file read in pieces of any size gives the lines, the text and the
// start that the decoded file read whole gives.
TEST(SourceText, PiecesOfAnySizeReadAsTheWholeText) {
  const struct {
    const char* name;
    std::string bytes;
    SourceEncoding encoding;
  } cases[] = {
      {"LF, CR LF and lone CR ends", "a\nb\r\nc\rd\r\n\r\ne", SourceEncoding::kUtf8},
      {"a CR at the end", "a\r\nb\r", SourceEncoding::kUtf8},
      {"empty lines and a last line without its end", "\n\n\nx", SourceEncoding::kUtf8},
      {"byte order mark before the first line", "\xEF\xBB\xBF\xEF\xBB\xBFTY  - JOUR\n",
       SourceEncoding::kUtf8},
      {"sequences of two to four bytes",
       "Stra\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80\r\nx",
       SourceEncoding::kUtf8},
      {"UTF-16 with its mark",
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0\xE4\0",
                   10),
       SourceEncoding::kUtf8},
      {"Latin-1",
       "M\xFC"
       "nchen\r\nK\xF6ln",
       SourceEncoding::kLatin1},
      {"empty", "", SourceEncoding::kUtf8},
      {"more lines than the start keeps", std::string(120, '\n') + "@article{k,",
       SourceEncoding::kUtf8},
  };
  for (const auto& c : cases) {
    std::string decoded;
    ASSERT_TRUE(DecodeSourceText(c.bytes, c.encoding, "f", decoded).ok) << c.name;
    SourceText whole(decoded);
    const std::vector<std::string> lines = LinesOf(whole);
    // SplitLines is a second opinion on the line ends, so the comparison does not rest on
    // SourceText alone.
    EXPECT_EQ(lines, SplitLines(decoded)) << c.name;
    // Pieces of one byte cut every CR LF and every sequence. Pieces of 64 hold each case at once
    // except the last, whose 131 bytes take three.
    for (size_t piece : {1, 2, 3, 7, 64}) {
      const std::string where = std::string(c.name) + ", pieces of " + std::to_string(piece);
      std::istringstream in(c.bytes);
      // The largest size_t stands for no limit on the bytes.
      SourceText byLines(in, c.encoding, "f", static_cast<size_t>(-1), piece);
      EXPECT_EQ(LinesOf(byLines), lines) << where;
      EXPECT_TRUE(byLines.status().ok) << where << ": " << byLines.status().message;
      // The start is asked for after all lines have been taken, so it must outlast the reading.
      EXPECT_EQ(ShapeOfText(byLines.Head()), ShapeOfText(decoded)) << where;
      // The first stream has been read to its end, so reading by pieces needs a new one.
      std::istringstream again(c.bytes);
      SourceText byPieces(again, c.encoding, "f", static_cast<size_t>(-1), piece);
      EXPECT_EQ(PiecesOf(byPieces), decoded) << where;
    }
  }
}

// A device that gives its bytes and then fails to read.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string bytes) : bytes_(std::move(bytes)) {}

 protected:
  // The first call offers all bytes and the second throws. An istream turns an exception from its
  // buffer into its bad state, which differs from a plain end of file. The bytes must not be
  // empty, as the first one is returned.
  int_type underflow() override {
    if (served_) throw std::runtime_error("read failed");
    served_ = true;
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    // The conversion keeps a byte such as 0xFF from being taken for the end-of-file value.
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  std::string bytes_;
  bool served_ = false;
};

TEST(SourceText, AReadThatFailsEndsTheTextWithItsReason) {
  FailingBuffer device("one\ntwo\nthr");
  std::istream in(&device);
  SourceText text(in, SourceEncoding::kUtf8, "f", static_cast<size_t>(-1), 4);
  // "thr" is not handed out: its line end never came, so the line may have been cut short.
  EXPECT_EQ(LinesOf(text), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(text.status().ok);
  EXPECT_EQ(text.status().message, "f: cannot be read");
}

// A text that cannot be read on ends where it breaks, with the reason.
TEST(SourceText, EndsWithTheReasonItBreaks) {
  const struct {
    const char* name;
    std::string bytes;
    size_t maxBytes;
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {"a byte that is no UTF-8",
       "one\ntwo \xFF\nthree\n",
       100,
       {"one"},
       "f:2: byte 0xFF is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"more bytes than a source holds",
       std::string(40, 'x') + "\n",
       16,
       {},
       "f: larger than 0 MiB, more than any source can hold"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    SourceText text(in, SourceEncoding::kUtf8, "f", c.maxBytes, 4);
    // Only lines completed before the break come out. "two " is decodable but shares its line with
    // the bad byte, and the 40 x's pass the limit of 16 before any line ends. That limit is
    // printed in whole MiB, hence the 0.
    EXPECT_EQ(LinesOf(text), c.lines) << c.name;
    EXPECT_FALSE(text.status().ok) << c.name;
    EXPECT_EQ(text.status().message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace qxdb
