// The table of source formats: a format by its name, its extension or the
// first line of a text that tells.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qxdb/sources/source_format.h"

namespace qxdb {

std::span<const SourceFormat> SourceFormats();

// nullptr for a name or extension no format has.
const SourceFormat* SourceFormatNamed(std::string_view name);
const SourceFormat* SourceFormatOfExtension(std::string_view lowerExtension);

// The format of the first line of text that is the mark line of one; nullptr
// when no line is.
const SourceFormat* SourceFormatOfContent(const std::string& text);
// The format whose mark line line is; nullptr when it is none.
const SourceFormat* SourceFormatOfLine(const std::string& line);

// The names of every format, joined: ("|", "|") gives "ris|bib|qxt", (", ",
// " or ") "ris, bib or qxt". each makes the text of a row.
std::string JoinFormats(std::string_view separator, std::string_view last,
                        std::string (*each)(const SourceFormat& f));
std::string FormatName(const SourceFormat& f);

}  // namespace qxdb
