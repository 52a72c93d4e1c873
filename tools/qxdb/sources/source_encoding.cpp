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

// UTF-16 after its byte order mark; the line of an error counts the lines
// already converted.
Status FromUtf16(const std::string& bytes, bool bigEndian, const std::string& file,
                 std::string& out) {
  const auto unit = [&](size_t at) {
    const uint8_t a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
    return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  out.clear();
  const auto fail = [&](const std::string& what) {
    return SourceError(file, LineAt(out, out.size()), what);
  };
  if (bytes.size() % 2 != 0) return fail("UTF-16 file of an odd number of bytes");
  for (size_t at = 2; at < bytes.size(); at += 2) {
    uint32_t cp = unit(at);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("UTF-16 low surrogate without its high one");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const uint32_t low = at + 3 < bytes.size() ? unit(at + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) return fail("UTF-16 high surrogate without its low one");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    if (cp == 0) return fail("NUL character");
    qx::AppendUtf8(out, cp);
  }
  return Ok();
}

// A single-byte encoding through iconv; a byte it does not define is refused.
Status FromSingleByte(const std::string& bytes, const char* encoding, const std::string& file,
                      std::string& out) {
  iconv_t cd = iconv_open("UTF-8", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return Error(file + ": this system cannot convert from " + encoding);
  }
  out.assign(bytes.size() * 3, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* to = out.data();
  size_t toLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) {
    const size_t at = static_cast<size_t>(in - bytes.data());
    out.clear();
    return SourceError(file, LineAt(bytes, at),
                       "byte " + Hex(static_cast<uint8_t>(bytes[at])) + " is not " + encoding);
  }
  out.resize(out.size() - toLeft);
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
