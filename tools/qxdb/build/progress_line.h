// A line on a terminal that tells how far a long build has come, rewritten in
// place. It shows nothing unless enabled (stderr is a terminal) and the build
// has passed kProgressFrom references, so logs and pipes stay clean.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace qxdb {

inline constexpr size_t kProgressFrom = 10000;

class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}

  // "qxdb: 12,000 references, reading b.ris" and the like.
  void Show(size_t references, const std::string& doing);

  // Clears the line, if one was shown.
  void Done();

 private:
  std::ostream& err_;
  bool enabled_;
  size_t shownWidth_ = 0;
};

// 4285 as "4,285".
std::string WithThousands(size_t n);

}  // namespace qxdb
