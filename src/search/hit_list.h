// The hit list of a search step: every keyword whose documents were taken, as
// "KEY (COUNT)", items separated by ", " on lines that begin with three
// blanks and break before an item that would pass column 79.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace qx {

inline constexpr uint8_t kHitLineWidth = 79;
// A column past the width: the next item starts a new line.
inline constexpr uint8_t kHitLineFull = 80;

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
  char* Room();
  void Added(const char* end) { length_ = static_cast<size_t>(end - piece_); }
  // Hands the items gathered to the console.
  void Send();

  // Enough for any item: a line end, three blanks, 255 characters of key,
  // " (", five digits and ")".
  static constexpr size_t kMaxItem = 4 + 255 + 8;

 private:
  Console& console_;
  char piece_[4 * kMaxItem];
  size_t length_ = 0;
};

// Writes the item. Every item counts key length + digits + 6 columns: the
// three blanks that begin a line or the ", " before it, and " (", ")".
void ShowHit(Console& console, HitList& hits, std::string_view key, uint16_t count);
// The same item, gathered for the console.
void ShowHit(HitPieces& pieces, HitList& hits, std::string_view key, uint16_t count);

}  // namespace qx
