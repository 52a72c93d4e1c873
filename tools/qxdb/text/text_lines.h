// Small helpers for reading UTF-8 source files line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qxdb {

// The lines of a text, without their line ends ("\n", "\r\n", and "\r"
// alone as old Mac files end lines); a UTF-8 byte order mark at the start is
// dropped.
std::vector<std::string> SplitLines(const std::string& text);

// The lines of a document text as DOC.QX0 holds it (code page 437, lines
// ended by CR LF, a lone CR or LF), without their ends; no byte order mark is
// looked for, and a line end at the end of the text starts no further line.
std::vector<std::string> LinesOfText(const std::string& text);

// The same a line at a time: at starts at 0; each call puts the next line
// into line and moves at behind it, false when there is none.
bool NextLine(const std::string& text, size_t& at, std::string_view& line);

// The position of the first CR or LF of text from from on, npos when there
// is none.
size_t FindLineEnd(std::string_view text, size_t from);

std::string Trim(const std::string& s);

// Items of s separated by any of the separator characters, trimmed; empty
// items left out.
std::vector<std::string> SplitItems(const std::string& s, const std::string& separators);

// Number of characters (code points) of UTF-8 text.
size_t CharCount(const std::string& utf8);

// Words of text joined into lines of at most width characters; a word longer
// than width is cut into pieces.
std::vector<std::string> WrapWords(const std::string& text, size_t width);

}  // namespace qxdb
