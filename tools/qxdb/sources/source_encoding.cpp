#include "qxdb/sources/source_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/utf8.h"

namespace qxdb {
namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Line of the byte at offset: line ends are LF, CR LF and a lone CR.
int LineAt(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

std::string Hex(uint8_t byte) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", byte);
  return buf;
}

Status ValidUtf8(const std::string& text, size_t from, const std::string& file) {
  for (size_t at = from; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80 && text[at] != '\0') {
      ++at;
      continue;
    }
    if (text[at] == '\0') {
      return SourceError(file, LineAt(text, at),
                         "NUL byte: a UTF-16 file needs its byte order mark");
    }
    char32_t cp;
    const size_t n = qx::DecodeUtf8(text, at, cp);
    if (n == 0) {
      return SourceError(file, LineAt(text, at),
                         "byte " + Hex(static_cast<uint8_t>(text[at])) +
                             " is not UTF-8; if the file is Latin-1 or Windows-1252, say so "
                             "with --encoding latin1 or --encoding cp1252");
    }
    at += n;
  }
  return Ok();
}

enum class Converted { kWhole, kRefused, kNoConverter };

// bytes from offset `from` on, converted by iconv from encoding to UTF-8 into
// out. When a byte is refused, out holds what came before it and failedAt is
// its offset in bytes.
Converted Convert(const std::string& bytes, size_t from, const char* encoding, std::string& out,
                  size_t& failedAt) {
  out.clear();
  iconv_t cd = iconv_open("UTF-8", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Converted::kNoConverter;
  // A byte gives at most three bytes of UTF-8, two bytes of UTF-16 at most
  // three, four (a surrogate pair) four.
  out.assign((bytes.size() - from) * 3, '\0');
  char* in = const_cast<char*>(bytes.data()) + from;
  size_t inLeft = bytes.size() - from;
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
  iconv_close(cd);
  out.resize(out.size() - toLeft);
  if (done != static_cast<size_t>(-1)) return Converted::kWhole;
  failedAt = static_cast<size_t>(in - bytes.data());
  return Converted::kRefused;
}

// UTF-16 after its byte order mark; the line of an error counts the lines
// already converted, and a NUL is refused before a fault behind it.
Status FromUtf16(const std::string& bytes, bool bigEndian, const std::string& file,
                 std::string& out) {
  out.clear();
  const auto fail = [&](const std::string& what) {
    return SourceError(file, LineAt(out, out.size()), what);
  };
  if (bytes.size() % 2 != 0) return fail("UTF-16 file of an odd number of bytes");
  const char* encoding = bigEndian ? "UTF-16BE" : "UTF-16LE";
  size_t failedAt = 0;
  const Converted converted = Convert(bytes, 2, encoding, out, failedAt);
  if (converted == Converted::kNoConverter) {
    return Error(file + ": this system cannot convert from " + encoding);
  }
  if (const size_t nul = out.find('\0'); nul != std::string::npos) {
    out.resize(nul);
    return fail("NUL character");
  }
  if (converted == Converted::kRefused) {
    // Of an even number of bytes iconv refuses only a surrogate without its
    // partner: a low one alone, or a high one before no low one.
    const uint8_t high = static_cast<uint8_t>(bytes[failedAt + (bigEndian ? 0 : 1)]);
    return fail(high >= 0xDC && high <= 0xDF ? "UTF-16 low surrogate without its high one"
                                             : "UTF-16 high surrogate without its low one");
  }
  return Ok();
}

// A single-byte encoding through iconv; a byte it does not define is refused.
Status FromSingleByte(const std::string& bytes, const char* encoding, const std::string& file,
                      std::string& out) {
  size_t failedAt = 0;
  const Converted converted = Convert(bytes, 0, encoding, out, failedAt);
  if (converted == Converted::kNoConverter) {
    return Error(file + ": this system cannot convert from " + encoding);
  }
  if (converted == Converted::kRefused) {
    out.clear();
    return SourceError(
        file, LineAt(bytes, failedAt),
        "byte " + Hex(static_cast<uint8_t>(bytes[failedAt])) + " is not " + encoding);
  }
  for (size_t at = 0; at < out.size(); ++at) {
    if (out[at] == '\0') return SourceError(file, LineAt(out, at), "NUL byte");
  }
  return Ok();
}

}  // namespace

std::optional<SourceEncoding> SourceEncodingByName(const std::string& name) {
  if (name == "utf8" || name == "utf-8") return SourceEncoding::kUtf8;
  if (name == "latin1") return SourceEncoding::kLatin1;
  if (name == "cp1252") return SourceEncoding::kCp1252;
  return std::nullopt;
}

Status DecodeSourceText(std::string bytes, SourceEncoding declared, const std::string& file,
                        std::string& utf8) {
  if (bytes.rfind("\xFF\xFE", 0) == 0) return FromUtf16(bytes, false, file, utf8);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return FromUtf16(bytes, true, file, utf8);
  const bool marked = bytes.rfind(kUtf8Mark, 0) == 0;
  if (marked || declared == SourceEncoding::kUtf8) {
    const size_t from = marked ? 3 : 0;
    if (Status st = ValidUtf8(bytes, from, file); !st.ok) return st;
    bytes.erase(0, from);
    utf8 = std::move(bytes);
    return Ok();
  }
  return FromSingleByte(bytes, declared == SourceEncoding::kLatin1 ? "ISO-8859-1" : "CP1252", file,
                        utf8);
}

}  // namespace qxdb
