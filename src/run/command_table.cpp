#include "run/command_table.h"

#include <string_view>

#include "run/command_handlers.h"
#include "run/keyword_match.h"

namespace qx {
namespace {

constexpr bool kOptional = true;
constexpr bool kSelection = true;
constexpr bool kResets = true;
constexpr bool kRework = true;
constexpr bool k_ = false;

// clang-format off
constexpr std::array<CommandRow, kCommandCodeCount> kCommandTable = {{
//  code         handler                value      selection   resume   rework   with a value
  {kCmdNone,     nullptr,               k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdFinden,   HandleSearchStep,      k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdUnd,      HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdNicht,    HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdOder,     HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdVer,      HandleHandOver,        kOptional, kSelection, kResets, k_,      kCmdV},
  {kCmdV,        HandleHandOver,        k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdZ,        HandleShowDocuments,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdZeigen,   HandleShowDocuments,   kOptional, kSelection, kResets, k_,      kCmdZ},
  {kCmdLoeschen, HandleDeleteDocuments, kOptional, kSelection, kResets, k_,      kCmdL},
  {kCmdL,        HandleDeleteDocuments, k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdAbsp,     HandleSave,            kOptional, kSelection, kResets, k_,      kCmdS},
  {kCmdS,        HandleSave,            k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdTitel,    HandleShowDocuments,   kOptional, kSelection, kResets, k_,      kCmdNone},
  {kCmdEnt,      HandleStepBack,        kOptional, kSelection, k_,      k_,      kCmdNone},
  {kCmdGesch,    HandleShowHistory,     kOptional, kSelection, k_,      k_,      kCmdNone},
  {kCmdIndex,    HandleIndexListing,    k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdHilfe,    HandleHelp,            kOptional, k_,         k_,      kRework, kCmdNone},
  {kCmdBeenden,  nullptr,               kOptional, k_,         k_,      kRework, kCmdNone},
  {kCmdSyn,      HandleSynonymSwitch,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdSyn2,     HandleSynonymSwitch,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdRefused,  nullptr,               k_,        k_,         k_,      k_,      kCmdNone},
}};
// clang-format on

constexpr bool RowsInCodeOrder() {
  for (size_t i = 0; i < kCommandTable.size(); ++i) {
    if (kCommandTable[i].code != i) return false;
  }
  return true;
}
static_assert(RowsInCodeOrder(), "the row of each command code stands at its code");

constexpr int KeywordCount(std::string_view list) {
  int count = 0;
  for (size_t at = 0; at < list.size() && list[at] != '$'; at = list.find('$', at) + 1) ++count;
  return count;
}
// Codes 1 to 20 are the keywords' positions; 0 and Refused have none.
static_assert(KeywordCount(kCommandKeywords) == kCmdRefused - 1,
              "one keyword for every command code from 1 to 20");

}  // namespace

const CommandRow& CommandRowOf(uint8_t code) {
  static constexpr CommandRow kNone{};
  return code < kCommandTable.size() ? kCommandTable[code] : kNone;
}

}  // namespace qx
