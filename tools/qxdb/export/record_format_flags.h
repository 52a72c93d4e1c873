// The flags that choose a record format, as export and convert take them:
// --ris, --bibtex, --csl-json, and for convert --text besides.
#pragma once

#include <array>
#include <optional>

#include "qxdb/base/command_line.h"
#include "qxdb/export/export_record.h"

namespace qxdb {

inline constexpr std::array<Option, 3> kRecordFormatOptions = {{
    {"--ris", false},
    {"--bibtex", false},
    {"--csl-json", false},
}};

// The format the flags name; false unless exactly one is given. With
// text, "--text" counts too and gives no format (the text as it stands).
bool FormatOfFlags(const Arguments& a, bool text, std::optional<RecordFormat>& format);

}  // namespace qxdb
