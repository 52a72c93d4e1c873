// The command codes. Stored files carry them: the history file's state byte
// and each step list's command are codes of this table.
#pragma once

#include <cstdint>

namespace qx {

// A command's code is the position of its keyword in the command keyword list.
enum CommandCode : uint8_t {
  kCmdNone = 0,
  kCmdFinden = 1,
  kCmdUnd = 2,
  kCmdNicht = 3,
  kCmdOder = 4,
  kCmdVer = 5,
  kCmdV = 6,  // ver with a document number
  kCmdZ = 7,  // ZEIGEN with a document number
  kCmdZeigen = 8,
  kCmdLoeschen = 9,
  kCmdL = 10,  // löschen with a document number
  kCmdAbsp = 11,
  kCmdS = 12,  // ABSP with a document number
  kCmdTitel = 13,
  kCmdEnt = 14,
  kCmdGesch = 15,
  kCmdIndex = 16,
  kCmdHilfe = 17,
  kCmdBeenden = 18,
  kCmdSyn = 19,
  kCmdSyn2 = 20,  // the second "s" entry; never produced
  kCmdRefused = 21,
};
inline constexpr int kCommandCodeCount = 22;

// ver without a number (5) or with one (6): the commands that end a run by
// handing a document over.
constexpr bool IsHandOver(uint8_t code) { return code == kCmdVer || code == kCmdV; }

// The codes of the four search steps, which a selection made in this run
// carries as its state.
constexpr bool IsSearchStep(uint8_t code) { return code >= kCmdFinden && code <= kCmdOder; }

// No code yet or a search step: the state of a selection this run made, as
// opposed to "ver" without a number (5), which hands its selection and the
// position in it on to the next run.
constexpr bool IsSelectionOfThisRun(uint8_t state) { return state < kCmdVer; }

}  // namespace qx
