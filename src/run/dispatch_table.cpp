#include "run/dispatch_table.h"

#include "run/help_screen.h"

namespace qx {
namespace {

std::array<CommandHandler, kCommandCodeCount> BuildTable() {
  std::array<CommandHandler, kCommandCodeCount> table{};
  // Codes that share a handler: 5 and 6 (hand-over), 7, 8 and 13 (display),
  // 9 and 10 (deletion), 11 and 12 (saving), 19 and 20 (synonym switch).
  table[kCmdHilfe] = ShowHelp;
  return table;
}

}  // namespace

const std::array<CommandHandler, kCommandCodeCount>& DispatchTable() {
  static const std::array<CommandHandler, kCommandCodeCount> table = BuildTable();
  return table;
}

}  // namespace qx
