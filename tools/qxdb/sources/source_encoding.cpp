#include "qxdb/sources/source_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/utf8.h"

namespace qxdb {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string Hex(uint8_t byte) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", byte);
  return buf;
}

bool StartsWith(const std::string& bytes, std::string_view mark) {
  return bytes.compare(0, mark.size(), mark) == 0;
}

// The length of the UTF-8 sequence the lead byte starts; 0 for a byte that
// starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The LFs of text, eight bytes at a time: a byte of x = w ^ LFs is zero
// where w holds an LF, and ((x & 0x7F..) + 0x7F..) | x sets the high bit of
// every byte of x but a zero one.
size_t CountLineFeeds(std::string_view text) {
  constexpr uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
  size_t n = 0, at = 0;
  for (uint64_t w; at + 8 <= text.size(); at += 8) {
    std::memcpy(&w, text.data() + at, 8);
    const uint64_t x = w ^ kLineFeeds;
    // One in the low bit of each byte that held an LF, summed into the top byte.
    const uint64_t ones = ~(((x & kLowSeven) + kLowSeven) | x | kLowSeven) >> 7;
    n += static_cast<size_t>((ones * 0x0101010101010101ULL) >> 56);
  }
  return n + static_cast<size_t>(std::count(text.begin() + at, text.end(), '\n'));
}

}  // namespace

void SourceDecoder::LineCount::Feed(std::string_view text) {
  if (text.empty()) return;
  // Without a CR the lines are the LFs, and a CR before counts unless an LF
  // comes first.
  if (text.find('\r') == std::string_view::npos) {
    if (cr && text[0] != '\n') ++line;
    cr = false;
    line += static_cast<int>(CountLineFeeds(text));
    return;
  }
  for (char c : text) {
    if (cr && c != '\n') ++line;
    cr = c == '\r';
    if (c == '\n') ++line;
  }
}

SourceDecoder::SourceDecoder(SourceEncoding declared, std::string file)
    : declared_(declared), file_(std::move(file)), converter_(kNoConverter) {}

SourceDecoder::~SourceDecoder() {
  if (converter_ != kNoConverter) iconv_close(converter_);
}

Status SourceDecoder::Fail(Status st) {
  mode_ = Mode::kFailed;
  held_.clear();
  return st;
}

Status SourceDecoder::Decode(std::string_view bytes, bool last, std::string& utf8) {
  if (mode_ == Mode::kFailed) return Error(file_ + ": cannot be decoded on after an error");
  held_.append(bytes);
  bytes_ += bytes.size();
  if (mode_ == Mode::kStart) {
    // The byte order mark needs the first three bytes, or the whole file.
    if (held_.size() < 3 && !last) return Ok();
    if (Status st = Begin(last); !st.ok) return Fail(st);
  }
  Status st;
  switch (mode_) {
    case Mode::kUtf8:
      st = Utf8(last, utf8);
      break;
    case Mode::kUtf16:
      st = Utf16(last, utf8);
      break;
    case Mode::kSingleByte:
      st = SingleByte(last, utf8);
      break;
    default:
      break;
  }
  return st.ok ? st : Fail(st);
}

// A byte order mark decides; without one the declared encoding does.
Status SourceDecoder::Begin(bool last) {
  if (StartsWith(held_, "\xFF\xFE") || StartsWith(held_, "\xFE\xFF")) {
    bigEndian_ = held_[0] == '\xFE';
    encoding_ = bigEndian_ ? "UTF-16BE" : "UTF-16LE";
    held_.erase(0, 2);
    mode_ = Mode::kUtf16;
  } else if (StartsWith(held_, "\xEF\xBB\xBF") || declared_ == SourceEncoding::kUtf8) {
    if (StartsWith(held_, "\xEF\xBB\xBF")) held_.erase(0, 3);
    mode_ = Mode::kUtf8;
    return Ok();
  } else {
    encoding_ = declared_ == SourceEncoding::kLatin1 ? "ISO-8859-1" : "CP1252";
    mode_ = Mode::kSingleByte;
  }
  converter_ = iconv_open("UTF-8", encoding_);
  if (converter_ == kNoConverter) {
    return Error(file_ + ": this system cannot convert from " + encoding_);
  }
  (void)last;
  return Ok();
}

// Valid UTF-8 is the text as it stands; the first bad byte or NUL is
// refused with its line.
Status SourceDecoder::Utf8(bool last, std::string& utf8) {
  size_t at = 0;
  while (at < held_.size()) {
    // Eight bytes at a time while they are ASCII without NUL.
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    constexpr uint64_t kLowBits = 0x0101010101010101ULL;
    for (uint64_t w; at + 8 <= held_.size(); at += 8) {
      std::memcpy(&w, held_.data() + at, 8);
      if ((w & kHighBits) != 0 || ((w - kLowBits) & ~w & kHighBits) != 0) break;
    }
    if (at >= held_.size()) break;
    const unsigned char c = static_cast<unsigned char>(held_[at]);
    if (c != 0 && c < 0x80) {
      ++at;
      continue;
    }
    lines_.Feed(std::string_view(held_).substr(0, at));
    utf8.append(held_, 0, at);
    held_.erase(0, at);
    at = 0;
    if (c == 0) {
      return SourceError(file_, lines_.Line(), "NUL byte: a UTF-16 file needs its byte order mark");
    }
    char32_t cp;
    const size_t n = qx::DecodeUtf8(held_, 0, cp);
    if (n == 0) {
      // A sequence the piece cuts off is decided by the next piece.
      const size_t length = SequenceLength(c);
      if (!last && length > held_.size()) return Ok();
      return SourceError(file_, lines_.Line(),
                         "byte " + Hex(c) +
                             " is not UTF-8; if the file is Latin-1 or Windows-1252, say so "
                             "with --encoding latin1 or --encoding cp1252");
    }
    at = n;
  }
  lines_.Feed(held_);
  utf8.append(held_);
  held_.clear();
  return Ok();
}

// UTF-16 after its byte order mark. An odd length is refused before any
// other fault, and a NUL before a surrogate without its partner behind it,
// so these wait for the last piece; the line counts the text converted
// before the fault.
Status SourceDecoder::Utf16(bool last, std::string& utf8) {
  if (!late_) {
    // Two bytes of UTF-16 give at most three of UTF-8, four (a surrogate
    // pair) four.
    std::string out(held_.size() * 2 + 4, '\0');
    char* in = held_.data();
    size_t inLeft = held_.size();
    char* to = out.data();
    size_t toLeft = out.size();
    const size_t done = iconv(converter_, &in, &inLeft, &to, &toLeft);
    const int why = errno;
    out.resize(out.size() - toLeft);
    const size_t failedAt = static_cast<size_t>(in - held_.data());
    if (const size_t nul = out.find('\0'); nul != std::string::npos) {
      lines_.Feed(std::string_view(out).substr(0, nul));
      late_ = SourceError(file_, lines_.Line(), "NUL character");
    } else {
      lines_.Feed(out);
      utf8 += out;
      // Of an even number of bytes iconv refuses only a surrogate without
      // its partner: a low one alone, or a high one before no low one. A
      // pair the piece cuts off waits for the next piece.
      const bool cutOff = done == static_cast<size_t>(-1) && why == EINVAL && !last;
      if (done == static_cast<size_t>(-1) && !cutOff && held_.size() - failedAt >= 2) {
        const uint8_t high = static_cast<uint8_t>(held_[failedAt + (bigEndian_ ? 0 : 1)]);
        late_ =
            SourceError(file_, lines_.Line(),
                        high >= 0xDC && high <= 0xDF ? "UTF-16 low surrogate without its high one"
                                                     : "UTF-16 high surrogate without its low one");
      }
    }
    held_.erase(0, failedAt);
  }
  if (late_) held_.clear();
  if (!last) return Ok();
  // The byte order mark counts: a whole file of UTF-16 is of an even length.
  if (bytes_ % 2 != 0) {
    lines_ = LineCount{};
    return SourceError(file_, 1, "UTF-16 file of an odd number of bytes");
  }
  return late_ ? *late_ : Ok();
}

// A single-byte encoding through iconv: a byte it does not define is refused
// before a NUL anywhere in the file.
Status SourceDecoder::SingleByte(bool last, std::string& utf8) {
  std::string out(held_.size() * 3, '\0');
  char* in = held_.data();
  size_t inLeft = held_.size();
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(converter_, &in, &inLeft, &to, &toLeft);
  out.resize(out.size() - toLeft);
  if (!late_) {
    if (const size_t nul = out.find('\0'); nul != std::string::npos) {
      LineCount before = lines_;
      before.Feed(std::string_view(out).substr(0, nul));
      late_ = SourceError(file_, before.Line(), "NUL byte");
    } else {
      utf8 += out;
    }
  }
  lines_.Feed(out);
  if (done == static_cast<size_t>(-1)) {
    const size_t failedAt = static_cast<size_t>(in - held_.data());
    return SourceError(
        file_, lines_.Line(),
        "byte " + Hex(static_cast<uint8_t>(held_[failedAt])) + " is not " + encoding_);
  }
  held_.clear();
  if (late_ && last) return *late_;
  return Ok();
}

std::optional<SourceEncoding> SourceEncodingByName(const std::string& name) {
  if (name == "utf8" || name == "utf-8") return SourceEncoding::kUtf8;
  if (name == "latin1") return SourceEncoding::kLatin1;
  if (name == "cp1252") return SourceEncoding::kCp1252;
  return std::nullopt;
}

Status DecodeSourceText(std::string bytes, SourceEncoding declared, const std::string& file,
                        std::string& utf8) {
  utf8.clear();
  SourceDecoder decoder(declared, file);
  return decoder.Decode(bytes, true, utf8);
}

}  // namespace qxdb
