// Reading one typed line from the console, the way every reader of typed
// input and the wait after an error report take it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/console.h"

namespace qx {

inline constexpr size_t kConsoleLineMax = 80;

// One typed line: its first 80 characters are kept (the rest of the line is
// read and discarded), at most maximum of them returned, trailing blanks cut.
std::string ReadConsoleLine(Console& console, size_t maximum);

}  // namespace qx
