// The command just read: its code, the normalised line and its value.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qx {

// Command codes: the position of the keyword in the command keyword list.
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
  kCmdS = 12,  // ABSP with a file number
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

inline constexpr size_t kSearchValueMax = 20;

struct SearchValue {
  std::array<char, kSearchValueMax> text{};
  uint8_t length = 0;
  uint8_t literalPrefixLength = 0;  // characters before the first "*" or "?"

  std::string Text() const { return std::string(text.data(), length); }
  bool HasWildcard() const { return literalPrefixLength < length; }
};

struct CommandState {
  std::string commandLine;  // the normalised line, up to 80 characters
  uint8_t commandCode = kCmdNone;
  uint8_t scanPosition = 0;  // 1-based end of the command word
  SearchValue value;
};

}  // namespace qx
