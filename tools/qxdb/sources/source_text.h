// The text of a source as a reader takes it, line by line or piece by
// piece: from a string in memory, or from a file read and decoded a piece at
// a time (source_encoding.h), so that a reader holds the record at hand and
// not the file.
//
//   SourceText text(in, SourceEncoding::kUtf8, "refs.ris");
//   for (std::string_view line; text.NextLine(line);) ...;
//   if (!text.status().ok) ...;   // the file could not be read to its end
//
// A reader takes either lines or pieces, not both. Lines end at LF, CR LF or
// a lone CR, and a byte order mark before the first line is no part of it,
// as NextLine of text_lines.h has them; pieces are the text as it stands.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "qxdb/base/status.h"
#include "qxdb/sources/source_encoding.h"

namespace qxdb {

class SourceText {
 public:
  // A UTF-8 text held by the caller while this is read.
  explicit SourceText(const std::string& text);
  // The bytes of in, decoded as they come, pieceBytes at a time; in is read
  // up to maxBytes bytes, beyond which the text ends with an error.
  SourceText(std::istream& in, SourceEncoding encoding, const std::string& file,
             size_t maxBytes = static_cast<size_t>(-1), size_t pieceBytes = 64 * 1024);
  SourceText(const SourceText&) = delete;
  SourceText& operator=(const SourceText&) = delete;

  // The next line, valid until the next call; false at the end.
  bool NextLine(std::string_view& line);
  // The next piece of the text (of any length), valid until the next call;
  // false at the end.
  bool NextPiece(std::string_view& piece);

  // The first lines of the text (at most 50, each cut after 4 KiB), for the
  // message on what a file without records looks like. It reads on for them
  // (up to 1 MiB beyond what was taken), keeping what a reader has not taken
  // yet; a line or piece handed out before is no longer valid.
  const std::string& Head();

  // Why the text ended early (a read that failed, bytes that do not decode,
  // a file too large); ok when it ended with its file.
  const Status& status() const { return status_; }

 private:
  // Decodes the next piece of the file onto buffer_; false at its end.
  bool Fill();
  void KeepHead(std::string_view decoded);

  const std::string* whole_ = nullptr;  // the text in memory, else nullptr
  std::istream* in_ = nullptr;
  std::optional<SourceDecoder> decoder_;
  std::string file_;
  size_t maxBytes_ = 0;
  std::string piece_;   // the bytes read last
  size_t read_ = 0;     // bytes of the file so far
  bool ended_ = false;  // the file gives no more
  std::string buffer_;  // decoded text from pos_ on not handed out yet
  size_t pos_ = 0;
  size_t searched_ = 0;   // bytes behind pos_ known to hold no line end
  bool started_ = false;  // the byte order mark before the first line is dealt with
  std::string head_;
  size_t headLines_ = 0;
  size_t headLineBytes_ = 0;
  bool headCr_ = false;
  Status status_;
};

}  // namespace qxdb
