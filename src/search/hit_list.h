// The hit list of a search step: every keyword whose documents were taken, as
// "KEY (COUNT)", items separated by ", " on lines that begin with three
// blanks and break before an item that would pass column 79.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/console.h"

namespace qx {

inline constexpr uint8_t kHitLineWidth = 79;
// A column past the width: the next item starts a new line.
inline constexpr uint8_t kHitLineFull = 80;

// A key of at most this length is copied as one piece of this size where
// that many bytes may be read (see FormatHit).
inline constexpr size_t kKeyPiece = 24;

struct HitList {
  uint8_t column = 0;  // 0 at the start of every evaluation
};

// The hit list's items gathered into pieces before they go to the console.
// It stands in for the console while a search value is evaluated: any other
// output (a report, a message) and any question first send the items
// gathered, so that the console gets everything in the order it was written.
class HitPieces : public Console {
 public:
  explicit HitPieces(Console& console) : console_(console) {}
  ~HitPieces() override { Send(); }
  HitPieces(const HitPieces&) = delete;
  HitPieces& operator=(const HitPieces&) = delete;

  void Write(std::string_view text) override;
  void WriteRaw(std::string_view bytes) override;
  void WriteChar(char c) override;
  bool ReadLine(std::string& line) override;
  bool InputEnded() const override { return console_.InputEnded(); }

  // Room for one item at the end of the piece; the piece goes out first
  // when the item might not fit.
  char* Room() {
    if (sizeof piece_ - length_ < kMaxItem) Send();
    return piece_ + length_;
  }
  void Added(const char* end) { length_ = static_cast<size_t>(end - piece_); }
  // Hands the items gathered to the console.
  void Send();

  // Enough for any item: a line end, three blanks, 255 characters of key,
  // " (", five digits and ")", and what a key copied as one piece may
  // write behind it.
  static constexpr size_t kItemSlack = kKeyPiece;
  static constexpr size_t kMaxItem = 4 + 255 + 8 + kItemSlack;

 private:
  Console& console_;
  // Small: a larger piece on the stack raises the peak resident set, and
  // the console gathers the pieces into writes of its own size anyway.
  char piece_[4 * kMaxItem];
  size_t length_ = 0;
};

// Formats the item at out, which has room for HitPieces::kMaxItem bytes;
// returns its end. Past the end, up to HitPieces::kItemSlack bytes may be
// overwritten. readable is how many bytes from key.data() on may be read (at
// least the key's length): a short key with kKeyPiece bytes behind its start
// is copied as one piece of that size, without the length's branches.
inline char* FormatHit(char* out, HitList& hits, std::string_view key, uint16_t count,
                       size_t readable = 0) {
  // What separates the item from the one before (a line end and three
  // blanks, three blanks, or ", "), the key, " (", the count and ")". A key
  // has at most 255 characters.
  char* end = out;
  unsigned column = hits.column;
  const size_t keyLength = key.size() < 256 ? key.size() : 255;
  const size_t digits = count < 10 ? 1 : count < 100 ? 2 : count < 1000 ? 3 : count < 10000 ? 4 : 5;
  const unsigned width = static_cast<unsigned>(keyLength + digits);
  if (column == 0 || column + width + 6 > kHitLineWidth) {
    if (column > 0) *end++ = '\n';
    end[0] = end[1] = end[2] = ' ';
    end += 3;
    column = 0;
  } else {
    end[0] = ',';
    end[1] = ' ';
    end += 2;
  }
  if (keyLength <= kKeyPiece && readable >= kKeyPiece) {
    std::memcpy(end, key.data(), kKeyPiece);
  } else {
    std::memcpy(end, key.data(), keyLength);
  }
  end += keyLength;
  end[0] = ' ';
  end[1] = '(';
  end += 2;
  // The digits from the last one back, two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  unsigned rest = count;
  size_t d = digits;
  while (d >= 2) {
    const unsigned pair = rest % 100;
    rest /= 100;
    end[d - 1] = kPairs[2 * pair + 1];
    end[d - 2] = kPairs[2 * pair];
    d -= 2;
  }
  if (d == 1) end[0] = static_cast<char>('0' + rest);
  end += digits;
  *end++ = ')';
  hits.column = static_cast<uint8_t>(column + 3 + width + 3);
  return end;
}

// FormatHit for the common item of a walk over the whole index: a count
// below 10 and a key of at most kKeyPiece characters with kKeyPiece bytes
// readable from its start. The same bytes and column, with the separator
// chosen without a branch.
inline char* FormatShortHit(char* out, HitList& hits, const char* key, size_t keyLength,
                            unsigned count) {
  // ", ", three blanks, or a line end and three blanks, as one 4-byte piece.
  static constexpr char kSeparators[3][4] = {
      {',', ' ', 0, 0}, {' ', ' ', ' ', 0}, {'\n', ' ', ' ', ' '}};
  static constexpr uint8_t kSeparatorLengths[3] = {2, 3, 4};
  const unsigned column = hits.column;
  const unsigned width = static_cast<unsigned>(keyLength) + 1;
  const bool breaks = column == 0 || column + width + 6 > kHitLineWidth;
  const unsigned which = breaks ? (column > 0 ? 2 : 1) : 0;
  std::memcpy(out, kSeparators[which], 4);
  char* end = out + kSeparatorLengths[which];
  std::memcpy(end, key, kKeyPiece);
  end += keyLength;
  end[0] = ' ';
  end[1] = '(';
  end[2] = static_cast<char>('0' + count);
  end[3] = ')';
  hits.column = static_cast<uint8_t>((breaks ? 0 : column) + 3 + width + 3);
  return end + 4;
}

// Writes the item. Every item counts key length + digits + 6 columns: the
// three blanks that begin a line or the ", " before it, and " (", ")".
void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count);
// The same item, gathered for the console. Inline: FINDEN * shows an item
// for every keyword.
// readable as for FormatHit.
inline void ShowHit(HitPieces& pieces, HitList& hits, std::string_view key, uint16_t count,
                    size_t readable = 0) {
  pieces.Added(FormatHit(pieces.Room(), hits, key, count, readable));
}

}  // namespace qx
