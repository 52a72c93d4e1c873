/*
 * Checks how the bytes of a source become UTF-8, or are refused with a message that names the line
 * at fault. One table of cases drives two ways of decoding: DecodeSourceText takes all bytes at
 * once, and SourceDecoder takes them piece by piece, with a flag on the last piece. Both must give
 * the same text or the same message. A byte order mark decides the encoding before the declared
 * one does. A short test at the end covers the names by which an encoding can be declared.
 */
#include "qxdb/sources/source_encoding.h"

#include <gtest/gtest.h>

namespace qxdb {
namespace {

// An empty message means that the bytes must decode to utf8. With a message set, decoding must
// fail with exactly that text, and utf8 is not looked at.
struct Case {
  const char* name;
  // Rows with NUL bytes build this string with an explicit length, because a plain literal would
  // end at its first NUL.
  std::string bytes;
  SourceEncoding declared;
  std::string utf8;     // when read
  std::string message;  // when refused
};

// 24 lines of 0 to 23 bytes, so that their LFs fall on every place of the
// eight-byte words the line count goes by.
std::string LinesOfEveryLength(const std::string& filler) {
  std::string text;
  for (size_t length = 0; length < 24; ++length) {
    for (size_t i = 0; i < length; ++i) text += filler;
    text += '\n';
  }
  return text;
}

TEST(SourceEncoding, ByteOrderMarkOrDeclaredEncoding) {
  // Some literals are split behind a hex escape because the escape takes in every hex digit that
  // follows: "\x9F" directly before an "e" would be read as one longer escape.
  const Case cases[] = {
      {"UTF-8",
       "Stra\xC3\x9F"
       "e\n",
       SourceEncoding::kUtf8,
       "Stra\xC3\x9F"
       "e\n",
       ""},
      {"UTF-8 mark dropped", "\xEF\xBB\xBFTY", SourceEncoding::kUtf8, "TY", ""},
      {"UTF-8 mark wins over a declared encoding", "\xEF\xBB\xBF\xC3\xBC", SourceEncoding::kLatin1,
       "\xC3\xBC", ""},
      {"UTF-16 little-endian", std::string("\xFF\xFET\0Y\0\n\0\xFC\0", 10), SourceEncoding::kUtf8,
       "TY\n\xC3\xBC", ""},
      {"UTF-16 big-endian with a surrogate pair", std::string("\xFE\xFF\0A\xD8\x3D\xDE\x00", 8),
       SourceEncoding::kUtf8, "A\xF0\x9F\x98\x80", ""},
      {"Latin-1 declared", "M\xFCller\n", SourceEncoding::kLatin1, "M\xC3\xBCller\n", ""},
      {"Windows-1252 declared: its quote",
       "O\x92"
       "Brien",
       SourceEncoding::kCp1252,
       "O\xE2\x80\x99"
       "Brien",
       ""},
      {"Latin-1 refused without --encoding", "TY  - JOUR\nTI  - M\xFCller\n", SourceEncoding::kUtf8,
       "",
       "f:2: byte 0xFC is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"overlong form refused", "a\n\n\xC0\xAF", SourceEncoding::kUtf8, "",
       "f:3: byte 0xC0 is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"cut sequence at the end", "ab\xE2\x82", SourceEncoding::kUtf8, "",
       "f:1: byte 0xE2 is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"line counted over CR-only ends", "a\rb\r\xFF", SourceEncoding::kUtf8, "",
       "f:3: byte 0xFF is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"NUL: UTF-16 without its mark", std::string("T\0Y\0", 4), SourceEncoding::kUtf8, "",
       "f:1: NUL byte: a UTF-16 file needs its byte order mark"},
      {"byte Windows-1252 leaves undefined", "a\n\x81", SourceEncoding::kCp1252, "",
       "f:2: byte 0x81 is not CP1252"},
      {"UTF-16 of an odd length",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       SourceEncoding::kUtf8, "", "f:1: UTF-16 file of an odd number of bytes"},
      {"UTF-16 lone surrogate, line of it",
       std::string("\xFF\xFE"
                   "a\0\n\0\x00\xD8",
                   8),
       SourceEncoding::kUtf8, "", "f:2: UTF-16 high surrogate without its low one"},
      {"UTF-16 high surrogate before no low one", std::string("\xFE\xFF\0a\xD8\x3D\0b", 8),
       SourceEncoding::kUtf8, "", "f:1: UTF-16 high surrogate without its low one"},
      {"UTF-16 low surrogate alone, line of it",
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0\r\0\x00\xDC",
                   12),
       SourceEncoding::kUtf8, "", "f:3: UTF-16 low surrogate without its high one"},
      {"UTF-16 NUL character", std::string("\xFF\xFE\n\0\0\0", 6), SourceEncoding::kUtf8, "",
       "f:2: NUL character"},
      {"UTF-16 NUL before a lone surrogate", std::string("\xFF\xFE\0\0\x00\xDC", 6),
       SourceEncoding::kUtf8, "", "f:1: NUL character"},
      {"NUL behind a long run of ASCII",
       std::string("abcdefghijklmnop\nqrstuvwxyz0123456789\0", 38), SourceEncoding::kUtf8, "",
       "f:2: NUL byte: a UTF-16 file needs its byte order mark"},
      {"bad byte behind a long run of ASCII", "abcdefghijklmnopqrstuvwxyz\r\n0123456789abcdef\x80",
       SourceEncoding::kUtf8, "",
       "f:2: byte 0x80 is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"UTF-16 of an odd length after a NUL", std::string("\xFF\xFE\n\0\0\0a", 7),
       SourceEncoding::kUtf8, "", "f:1: UTF-16 file of an odd number of bytes"},
      {"Latin-1 NUL on its line", std::string("a\r\nb\0", 5), SourceEncoding::kLatin1, "",
       "f:2: NUL byte"},
      {"Windows-1252 undefined byte after a NUL", std::string("\0\r\n\r\x81", 5),
       SourceEncoding::kCp1252, "", "f:3: byte 0x81 is not CP1252"},
      {"UTF-16 of the mark alone", "\xFF\xFE", SourceEncoding::kUtf8, "", ""},
      {"UTF-16 code points of three bytes", std::string("\xFE\xFF\x20\xAC\xFF\xFD", 6),
       SourceEncoding::kUtf8, "\xE2\x82\xAC\xEF\xBF\xBD", ""},
      {"lines of every length up to a bad byte", LinesOfEveryLength("a") + "\xFF",
       SourceEncoding::kUtf8, "",
       "f:25: byte 0xFF is not UTF-8; if the file is Latin-1 or Windows-1252, say so with "
       "--encoding latin1 or --encoding cp1252"},
      {"Latin-1 lines of every length up to a NUL, U+008A no line end",
       LinesOfEveryLength("\x8A") + std::string(1, '\0'), SourceEncoding::kLatin1, "",
       "f:25: NUL byte"},
  };
  for (const Case& c : cases) {
    // The start value shows whether a successful call replaces the output. The row with the mark
    // alone expects an empty text, which an output left alone would not give.
    std::string utf8 = "untouched";
    const Status st = DecodeSourceText(c.bytes, c.declared, "f", utf8);
    if (c.message.empty()) {
      ASSERT_TRUE(st.ok) << c.name << ": " << st.message;
      EXPECT_EQ(utf8, c.utf8) << c.name;
    } else {
      EXPECT_FALSE(st.ok) << c.name;
      EXPECT_EQ(st.message, c.message) << c.name;
    }
    // A file read in pieces decodes to the same text or the same error,
    // wherever the pieces cut a sequence, a line end or a byte order mark.
    for (size_t piece : {1, 2, 3, 5}) {
      // The decoder keeps its state from one call to the next, so each piece size starts with a
      // new one.
      SourceDecoder decoder(c.declared, "f");
      std::string pieces;
      Status last;
      // The test for 0 gives an empty input one call as well, so that the decoder is told of its
      // end. The loop leaves at the first error, and that status is the one compared below.
      for (size_t at = 0; last.ok && (at < c.bytes.size() || at == 0); at += piece) {
        // Five bytes in pieces of two start at 0, 2 and 4. The last piece holds one byte, and 4 +
        // 2 >= 5 marks it as the end. Without this flag the decoder could not tell a sequence cut
        // by a piece from one cut by the end of the file.
        const bool end = at + piece >= c.bytes.size();
        last = decoder.Decode(std::string_view(c.bytes).substr(at, piece), end, pieces);
        if (end) break;
      }
      const std::string where = std::string(c.name) + " in pieces of " + std::to_string(piece);
      EXPECT_EQ(last.ok, c.message.empty()) << where;
      if (c.message.empty()) {
        EXPECT_EQ(pieces, c.utf8) << where;
      } else {
        EXPECT_EQ(last.message, c.message) << where;
      }
    }
  }
}

TEST(SourceEncoding, NamesOfEncodings) {
  EXPECT_EQ(SourceEncodingByName("latin1"), SourceEncoding::kLatin1);
  EXPECT_EQ(SourceEncodingByName("cp1252"), SourceEncoding::kCp1252);
  EXPECT_EQ(SourceEncodingByName("utf8"), SourceEncoding::kUtf8);
  // An unknown name gives no value instead of falling back to UTF-8, so a caller can refuse it.
  EXPECT_EQ(SourceEncodingByName("ebcdic"), std::nullopt);
}

}  // namespace
}  // namespace qxdb
