// The options build and generate share: the settings of QXSYS.COM and the
// shape of the index.
#pragma once

#include <array>
#include <string>

#include "qxdb/base/command_line.h"
#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"

namespace qxdb {

inline constexpr std::array<Option, 14> kSettingOptions = {{
    {"--drive", true},
    {"--profile", true},
    {"--leaf-bytes", true},
    {"--index-entries", true},
    {"--hand-over-program", true},
    {"--work-extension", true},
    {"--separator", true},
    {"--separator-name", true},
    {"--line-end", true},
    {"--title-skip", true},
    {"--start-text", true},
    {"--clear-text", true},
    {"--hand-over-text", true},
    {"--inner-between-leaves", false},
}};

// Their lines of the tool's usage.
inline constexpr char kSettingsUsage[] =
    "settings: --drive L --profile reader|editor --leaf-bytes N --index-entries N\n"
    "          --inner-between-leaves --hand-over-program S --work-extension S\n"
    "          --separator S --separator-name S --line-end crlf|cr --title-skip N\n"
    "          --start-text S --clear-text S --hand-over-text S (S may be hex:1B5B...)\n";

Status ApplySettingOptions(const Arguments& a, SystemSettings& system, IndexShape& index);

// "hex:1B5B324A" gives those bytes; any other value is UTF-8 text converted
// to code page 437.
Status BytesOfOption(const std::string& name, const std::string& value, std::string& bytes);

}  // namespace qxdb
