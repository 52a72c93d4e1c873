/*
 * Decodes the same bytes under three declared encodings and judges each result by rules that don't
 * use the decoder under test. The whole text is decoded first, and its status and text are the
 * yardstick for reading in pieces. A refusal is then checked for being justified and for naming a
 * line; a success is checked by going from the code points back to the bytes.
 */
#include "qxdb/sources/source_encoding.h"

#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "qxdb/sources/source_text.h"
#include "reference_checks.h"
#include "utf8_checks.h"

namespace qxfuzz {
namespace {

const std::string kFile = "fuzz.txt";

bool StartsWith(const std::string& s, const char* start) { return s.rfind(start, 0) == 0; }

// The inverse of the decoding, byte order mark included, so the result can be compared with the
// whole input. Above U+FFFF a code point becomes two units: for 0x1F600 the rest is 0xF600, which
// gives 0xD83D and 0xDE00.
std::string Utf16(const std::vector<uint32_t>& codePoints, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](uint32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (uint32_t cp : codePoints) {
    if (cp < 0x10000) {
      unit(cp);
    } else {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Read in pieces, as a build reads a file, the bytes give the text or the
// error they give whole.
bool PiecesDecodeAsTheWhole(const std::string& bytes, qxdb::SourceEncoding declared,
                            const qxdb::Status& whole, const std::string& text) {
  // Pieces of one byte cut every sequence of several bytes. The last size varies with the input
  // from 2 to 8 and is never zero: 10 bytes give 10 % 7 + 2 = 5.
  for (size_t piece : {size_t{1}, size_t{3}, bytes.size() % 7 + 2}) {
    std::istringstream in(bytes);
    qxdb::SourceText pieces(in, declared, kFile, static_cast<size_t>(-1), piece);
    std::string got;
    for (std::string_view p; pieces.NextPiece(p);) got += p;
    // Asked only after the loop, when the pieces have run out. Comparing messages as well means
    // that the line named in an error must not depend on where the pieces were cut.
    if (pieces.status().ok != whole.ok || pieces.status().message != whole.message) {
      return Broken("in pieces of " + std::to_string(piece) + ": \"" + pieces.status().message +
                    "\" instead of \"" + whole.message + "\"");
    }
    if (whole.ok && got != text) return Broken("in pieces: another text");
  }
  return true;
}

bool DecodesSoundly(const std::string& bytes, qxdb::SourceEncoding declared) {
  std::string text;
  const qxdb::Status st = qxdb::DecodeSourceText(bytes, declared, kFile, text);
  if (!PiecesDecodeAsTheWhole(bytes, declared, st, text)) return false;
  // A byte order mark outranks the declared encoding, so the rules below follow the mark first and
  // the declaration only without one.
  const bool utf16 = StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF");
  const bool utf8Mark = !utf16 && StartsWith(bytes, "\xEF\xBB\xBF");
  const bool asUtf8 = !utf16 && (utf8Mark || declared == qxdb::SourceEncoding::kUtf8);
  const bool hasNul = bytes.find('\0') != std::string::npos;
  if (!st.ok) {
    // Latin-1 gives every byte a character, which leaves a NUL as the one accepted reason to
    // refuse.
    if (!utf16 && !asUtf8 && declared == qxdb::SourceEncoding::kLatin1 && !hasNul) {
      return Broken("Latin-1 without a NUL refused: " + st.message);
    }
    if (asUtf8 && IsUtf8(bytes) && !hasNul) return Broken("valid UTF-8 refused: " + st.message);
    // The lines are counted in the raw bytes.
    return NamesALine(st, kFile, LinesOf(bytes));
  }
  std::vector<uint32_t> codePoints;
  if (!DecodeUtf8(text, codePoints)) return Broken("decoded text that is not UTF-8");
  for (uint32_t cp : codePoints) {
    if (cp == 0) return Broken("a NUL in the decoded text");
  }
  if (asUtf8) {
    if (text != bytes.substr(utf8Mark ? 3 : 0)) return Broken("UTF-8 not taken as it stands");
  } else if (utf16) {
    if (Utf16(codePoints, bytes[0] == '\xFE') != bytes) {
      return Broken("UTF-16 that does not convert back to its bytes");
    }
  } else if (declared == qxdb::SourceEncoding::kLatin1) {
    // Latin-1 bytes equal their code points: 0xE9 must give U+00E9. For Windows-1252 below only
    // the number of characters is compared.
    if (codePoints.size() != bytes.size()) return Broken("Latin-1 not one character a byte");
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (codePoints[i] != static_cast<uint8_t>(bytes[i])) return Broken("Latin-1 byte changed");
    }
  } else if (codePoints.size() != bytes.size()) {
    return Broken("Windows-1252 not one character a byte");
  }
  return true;
}

}  // namespace

// The input as the bytes of a source file in each declared encoding: it
// decodes to UTF-8 without NUL that gives back its bytes (as they stand,
// from UTF-16, one character a byte), or is refused at one of its lines;
// in pieces the same.
int FuzzSourceEncoding(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (qxdb::SourceEncoding e : {qxdb::SourceEncoding::kUtf8, qxdb::SourceEncoding::kLatin1,
                                 qxdb::SourceEncoding::kCp1252}) {
    if (!DecodesSoundly(bytes, e)) return 1;
  }
  return 0;
}

}  // namespace qxfuzz
