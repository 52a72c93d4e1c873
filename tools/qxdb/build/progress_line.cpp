/*
 * Rewrites one terminal line by returning to its start, and remembers the widest text shown so
 * that leftovers can be blanked.
 */
#include "qxdb/build/progress_line.h"

#include <algorithm>

namespace qxdb {

void ProgressLine::Show(size_t references, const std::string& doing) {
  if (!enabled_ || references <= kProgressFrom) return;
  const std::string line = "qxdb: " + WithThousands(references) + " references, " + doing;
  err_ << '\r' << line;
  if (line.size() < shownWidth_) err_ << std::string(shownWidth_ - line.size(), ' ');
  err_.flush();
  shownWidth_ = std::max(shownWidth_, line.size());
}

void ProgressLine::Done() {
  if (shownWidth_ == 0) return;
  err_ << '\r' << std::string(shownWidth_, ' ') << '\r';
  err_.flush();
  shownWidth_ = 0;
}

std::string WithThousands(size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right: 1234567 becomes 1234,567, then 1,234,567; 123 gets none.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace qxdb
