// The work file as the user's editor sees it and back: the text up to its
// first 0x1A in code page 437 with CR LF lines, shown as UTF-8 with LF lines;
// the edited UTF-8 goes back to code page 437 with CR LF lines in 128-byte
// records filled up with 0x1A.
#pragma once

#include <string>

namespace qxsuite {

std::string WorkFileToEditText(const std::string& workFile);

// Characters code page 437 lacks take the form the database tool's import
// gives them (platform/utf8_to_cp437.h: Ł → L, “ → "); those that leave
// nothing, and 0x1A, which would end the text, are left out and appended to
// *dropped (as UTF-8). The last line gets its line end when it has none.
std::string EditTextToWorkFile(const std::string& utf8, std::string* dropped = nullptr);

}  // namespace qxsuite
