#include "run/dispatch_table.h"

#include "run/help_screen.h"

namespace qx {
namespace {

std::array<CommandHandler, kCommandCodeCount> BuildTable() {
  std::array<CommandHandler, kCommandCodeCount> table{};
  // An argument form shares the handler of its keyword: 6 that of 5, 7 and
  // 13 that of 8, 10 that of 9, 12 that of 11, 20 that of SYN.
  table[kCmdHilfe] = ShowHelp;
  return table;
}

}  // namespace

const std::array<CommandHandler, kCommandCodeCount>& DispatchTable() {
  static const std::array<CommandHandler, kCommandCodeCount> table = BuildTable();
  return table;
}

}  // namespace qx
