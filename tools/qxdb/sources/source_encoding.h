// The bytes of a source file as UTF-8 text.
//
// A byte order mark decides: UTF-8 (EF BB BF, dropped), UTF-16 little-endian
// (FF FE) or big-endian (FE FF), converted to UTF-8. Without one the file is
// taken in the declared encoding: UTF-8 by default, which must be valid (the
// first bad byte is refused with its line, since guessing would garble every
// umlaut of the file), or Latin-1 or Windows-1252 when the user says so. A NUL
// byte is refused too: it is what a UTF-16 file without its mark looks like.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qxdb/base/status.h"

namespace qxdb {

enum class SourceEncoding { kUtf8, kLatin1, kCp1252 };

// "utf8", "latin1" or "cp1252"; nothing for any other name.
std::optional<SourceEncoding> SourceEncodingByName(const std::string& name);

// The whole of a file's bytes: what a SourceDecoder gives in one piece.
Status DecodeSourceText(std::string bytes, SourceEncoding declared, const std::string& file,
                        std::string& utf8);

// The same in pieces, so that a file is decoded as it is read: each piece
// gives the UTF-8 of what it completes (a sequence cut by the end of a piece
// waits for the next one), and the error is the one the whole file gives,
// the same line and the same reason, whatever the pieces are. Where a fault
// behind another one decides the message (UTF-16 of an odd length, a byte
// a single-byte encoding does not define after a NUL), the error waits for
// the last piece.
class SourceDecoder {
 public:
  SourceDecoder(SourceEncoding declared, std::string file);
  ~SourceDecoder();
  SourceDecoder(const SourceDecoder&) = delete;
  SourceDecoder& operator=(const SourceDecoder&) = delete;

  // Appends the text of bytes, the next piece of the file, to utf8; last: no
  // piece follows. After an error nothing more is decoded.
  Status Decode(std::string_view bytes, bool last, std::string& utf8);

 private:
  enum class Mode { kStart, kUtf8, kUtf16, kSingleByte, kFailed };

  // Line ends are LF, CR LF and a lone CR; a CR counts once the byte behind
  // it is known, or when the position asked for follows it.
  struct LineCount {
    int line = 1;
    bool cr = false;
    void Feed(std::string_view text);
    int Line() const { return line + (cr ? 1 : 0); }
  };

  Status Begin(bool last);
  Status Utf8(bool last, std::string& utf8);
  Status Utf16(bool last, std::string& utf8);
  Status SingleByte(bool last, std::string& utf8);
  Status Fail(Status st);

  SourceEncoding declared_;
  std::string file_;
  Mode mode_ = Mode::kStart;
  bool bigEndian_ = false;
  const char* encoding_ = "";  // iconv's name of the encoding converted from
  iconv_t converter_;
  std::string held_;            // bytes not decoded yet
  LineCount lines_;             // of the text given so far (for UTF-16: of the UTF-8)
  uintmax_t bytes_ = 0;         // every byte of the file so far
  std::optional<Status> late_;  // an error that waits for the last piece
};

}  // namespace qxdb
