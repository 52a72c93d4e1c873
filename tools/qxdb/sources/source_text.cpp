/*
 * Gives out a source's text by lines or by pieces, from a string in memory or from a stream
 * decoded as it is read. For a stream, Fill does all the reading: it drops what was handed out,
 * decodes one more piece onto the buffer and keeps a copy of the beginning for Head. NextLine and
 * NextPiece advance the same position, so a caller can change from one to the other midway. A view
 * into the buffer holds only until the next call that fills it.
 */
#include "qxdb/sources/source_text.h"

#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

constexpr size_t kHeadLines = 50;
constexpr size_t kHeadLineBytes = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Keeps a pointer and no copy, so the string must outlive this object.
SourceText::SourceText(const std::string& text) : whole_(&text) {}

SourceText::SourceText(std::istream& in, SourceEncoding encoding, const std::string& file,
                       size_t maxBytes, size_t pieceBytes)
    : in_(&in), file_(file), maxBytes_(maxBytes), piece_(pieceBytes > 0 ? pieceBytes : 1, '\0') {
  decoder_.emplace(encoding, file);
}

bool SourceText::Fill() {
  if (ended_) return false;
  // What was handed out goes before the buffer grows.
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  in_->read(piece_.data(), static_cast<std::streamsize>(piece_.size()));
  const size_t got = static_cast<size_t>(in_->gcount());
  read_ += got;
  if (in_->bad()) {
    status_ = Error(file_ + ": cannot be read");
    ended_ = true;
    return false;
  }
  if (read_ > maxBytes_) {
    status_ = Error(file_ + ": larger than " + std::to_string(maxBytes_ >> 20) +
                    " MiB, more than any source can hold");
    ended_ = true;
    return false;
  }
  // A stream that ends exactly with a piece shows its end only on the next read; that one gets 0
  // bytes, and the decoder still receives its last call.
  ended_ = in_->eof();
  const size_t before = buffer_.size();
  if (Status st = decoder_->Decode(std::string_view(piece_).substr(0, got), ended_, buffer_);
      !st.ok) {
    status_ = st;
    // Drops whatever the failed piece had appended, leaving only text from pieces that decoded.
    buffer_.resize(before);
    ended_ = true;
    return false;
  }
  KeepHead(std::string_view(buffer_).substr(before));
  return true;
}

void SourceText::KeepHead(std::string_view decoded) {
  for (size_t i = 0; i < decoded.size() && headLines_ < kHeadLines; ++i) {
    const char c = decoded[i];
    // A CR LF counts once, at its CR; headCr_ outlasts the call, so a pair split between two
    // pieces still counts once.
    const bool end = c == '\r' || (c == '\n' && !headCr_);
    headCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      head_ += c;
      headLineBytes_ = 0;
      if (end) ++headLines_;
    } else if (headLineBytes_ < kHeadLineBytes) {
      head_ += c;
      ++headLineBytes_;
    }
  }
}

const std::string& SourceText::Head() {
  if (whole_ != nullptr) return *whole_;
  constexpr size_t kMostReadOn = size_t{1} << 20;
  // Reads ahead without moving pos_, so the lines seen here are still handed out later. The bound
  // on unread text keeps a file without line ends from being drawn in whole.
  while (headLines_ < kHeadLines && buffer_.size() - pos_ < kMostReadOn && Fill()) {
  }
  return head_;
}

bool SourceText::NextLine(std::string_view& line) {
  if (whole_ != nullptr) return qxdb::NextLine(*whole_, pos_, line);
  if (!started_) {
    // The mark may arrive split between fills, so three bytes are gathered before comparing,
    // unless the text is shorter.
    while (buffer_.size() - pos_ < kByteOrderMark.size() && Fill()) {
    }
    if (std::string_view(buffer_).substr(pos_, kByteOrderMark.size()) == kByteOrderMark) {
      pos_ += kByteOrderMark.size();
    }
    started_ = true;
  }
  for (;;) {
    const size_t end = FindLineEnd(buffer_, pos_ + searched_);
    if (end != std::string::npos) {
      // A CR at the end of what is decoded may be the start of a CR LF.
      if (buffer_[end] == '\r' && end + 1 == buffer_.size() && !ended_) {
        searched_ = end - pos_;
        if (Fill()) continue;
      }
      line = std::string_view(buffer_).substr(pos_, end - pos_);
      const bool crLf =
          buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n';
      pos_ = end + (crLf ? 2 : 1);
      searched_ = 0;
      return true;
    }
    // Resumes the search behind what was scanned, so a long line is not searched again with each
    // piece. The offset is relative to pos_ because Fill moves the text to the front.
    searched_ = buffer_.size() - pos_;
    if (Fill()) continue;
    // A line the file breaks off in is no line.
    if (pos_ >= buffer_.size() || !status_.ok) return false;
    line = std::string_view(buffer_).substr(pos_);
    pos_ = buffer_.size();
    searched_ = 0;
    return true;
  }
}

bool SourceText::NextPiece(std::string_view& piece) {
  if (whole_ != nullptr) {
    if (pos_ >= whole_->size()) return false;
    piece = std::string_view(*whole_).substr(pos_);
    pos_ = whole_->size();
    return true;
  }
  // A fill can succeed without adding text, as when a piece ends inside its first character, so
  // this repeats until there is some.
  while (pos_ >= buffer_.size()) {
    if (!Fill()) return false;
  }
  piece = std::string_view(buffer_).substr(pos_);
  pos_ = buffer_.size();
  return true;
}

}  // namespace qxdb
