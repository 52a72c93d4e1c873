#include "run/dispatch_table.h"

#include "run/help_screen.h"

namespace qx {
namespace {

std::array<CommandHandler, kCommandCodeCount> BuildTable() {
  std::array<CommandHandler, kCommandCodeCount> table{};
  table[kCmdHilfe] = ShowHelp;
  return table;
}

}  // namespace

const std::array<CommandHandler, kCommandCodeCount>& DispatchTable() {
  static const std::array<CommandHandler, kCommandCodeCount> table = BuildTable();
  return table;
}

}  // namespace qx
