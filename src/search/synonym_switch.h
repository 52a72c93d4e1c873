// SYN EIN and SYN AUS: synonym search on or off. The setting lives in the
// history file's control record, so it lasts as long as the selection does.
#pragma once

#include <array>
#include <string_view>

#include "history/control_record.h"
#include "platform/console.h"

namespace qx {

// The values SYN takes, as a keyword list (numbered from 1): any beginning of
// one names it.
inline constexpr std::array<std::string_view, 2> kSynonymKeywords = {"EIN", "AUS"};
inline constexpr int kSynonymOn = 1;
inline constexpr int kSynonymOff = 2;

// keyword: the value matched against kSynonymKeywords (1 EIN, 2 AUS, 0 for
// an empty value, which begins both, -1 for any other value). Only EIN and
// AUS change the setting.
void SwitchSynonyms(Console& console, ControlRecord& control, int keyword);

}  // namespace qx
