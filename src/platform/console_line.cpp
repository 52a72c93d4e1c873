/*
 * Cuts the line to the smaller limit before trimming, so blanks left at the cut go too.
 */
#include "platform/console_line.h"

#include <algorithm>

namespace qx {

std::string ReadConsoleLine(Console& console, size_t maximum) {
  std::string line;
  console.ReadLine(line);
  size_t n = std::min(line.size(), kConsoleLineMax);
  if (n > maximum) n = maximum;
  while (n > 0 && line[n - 1] == ' ') --n;
  line.resize(n);
  return line;
}

}  // namespace qx
