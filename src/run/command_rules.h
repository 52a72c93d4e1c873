// What the command loop knows of each command before its handler runs, one
// row per command code: whether a line that yields no value is still
// accepted, whether the command needs a current selection, whether it starts
// at the resume position of the selection, and its argument form.
#pragma once

#include <array>
#include <cstdint>

#include "run/command_state.h"

namespace qx {

struct CommandRule {
  bool valueOptional = false;   // the handler decides what an empty value means
  bool needsSelection = false;  // refused before the first search step
  bool resetsResume = false;    // walks the selection from the resume position
  uint8_t argumentForm = 0;     // the code the command takes with a value; 0: itself
};

inline constexpr std::array<CommandRule, kCommandCodeCount> kCommandRules = [] {
  std::array<CommandRule, kCommandCodeCount> rules{};
  rules[kCmdUnd] = {false, true, false, 0};
  rules[kCmdNicht] = {false, true, false, 0};
  rules[kCmdOder] = {false, true, false, 0};
  rules[kCmdVer] = {true, true, true, kCmdV};
  rules[kCmdZeigen] = {true, true, true, kCmdZ};
  rules[kCmdLoeschen] = {true, true, true, kCmdL};
  rules[kCmdAbsp] = {true, true, true, kCmdS};
  rules[kCmdTitel] = {true, true, true, 0};
  rules[kCmdEnt] = {true, true, false, 0};
  rules[kCmdGesch] = {true, true, false, 0};
  rules[kCmdHilfe] = {true, false, false, 0};
  rules[kCmdBeenden] = {true, false, false, 0};
  return rules;
}();

inline const CommandRule& RuleOf(uint8_t code) {
  static constexpr CommandRule kNone{};
  return code < kCommandCodeCount ? kCommandRules[code] : kNone;
}

}  // namespace qx
