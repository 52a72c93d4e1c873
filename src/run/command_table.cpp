/*
 * Holds one constant row per command code and serves it in two directions: typed text becomes a
 * code through a keyword list copied from the rows, and a code leads back to its row, from which
 * the command loop takes its checks and the handler. Both directions rest on a row's index being
 * equal to its code. That rule and the placing of the keywords are checked while compiling, so a
 * table that breaks them does not build.
 */
#include "run/command_table.h"

#include "run/command_handlers.h"
#include "run/keyword_match.h"

namespace qx {
namespace {

// Names for the bool columns of the table, so that a row can be read without counting positions.
// The first four are all plain true, so the compiler does not notice a name put in the wrong
// column.
constexpr bool kOptional = true;
constexpr bool kSelection = true;
constexpr bool kResets = true;
constexpr bool kRework = true;
constexpr bool k_ = false;

// The lower-case single letters are the argument forms of the keyword beside
// them, so typing them alone matches two keywords.
// clang-format off
constexpr std::array<CommandRow, kCommandCodeCount> kCommandTable = {{
//  code         keyword       handler                value      selection   resume   rework   with a value
  {kCmdNone,     "",           nullptr,               k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdFinden,   "FINDEN",     HandleSearchStep,      k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdUnd,      "UND",        HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdNicht,    "NICHT",      HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdOder,     "ODER",       HandleSearchStep,      k_,        kSelection, k_,      k_,      kCmdNone},
  {kCmdVer,      "ver",        HandleHandOver,        kOptional, kSelection, kResets, k_,      kCmdV},
  {kCmdV,        "v",          HandleHandOver,        k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdZ,        "z",          HandleShowDocuments,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdZeigen,   "ZEIGEN",     HandleShowDocuments,   kOptional, kSelection, kResets, k_,      kCmdZ},
  {kCmdLoeschen, "l\x94schen", HandleDeleteDocuments, kOptional, kSelection, kResets, k_,      kCmdL},
  {kCmdL,        "l",          HandleDeleteDocuments, k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdAbsp,     "ABSP",       HandleSave,            kOptional, kSelection, kResets, k_,      kCmdS},
  {kCmdS,        "s",          HandleSave,            k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdTitel,    "TITEL",      HandleShowDocuments,   kOptional, kSelection, kResets, k_,      kCmdNone},
  {kCmdEnt,      "ENT",        HandleStepBack,        kOptional, kSelection, k_,      k_,      kCmdNone},
  {kCmdGesch,    "GESCH",      HandleShowHistory,     kOptional, kSelection, k_,      k_,      kCmdNone},
  {kCmdIndex,    "INDEX",      HandleIndexListing,    k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdHilfe,    "HILFE",      HandleHelp,            kOptional, k_,         k_,      kRework, kCmdNone},
  {kCmdBeenden,  "BEENDEN",    nullptr,               kOptional, k_,         k_,      kRework, kCmdNone},
  {kCmdSyn,      "SYN",        HandleSynonymSwitch,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdSyn2,     "s",          HandleSynonymSwitch,   k_,        k_,         k_,      k_,      kCmdNone},
  {kCmdRefused,  "",           nullptr,               k_,        k_,         k_,      k_,      kCmdNone},
}};
// clang-format on

constexpr bool RowsInCodeOrder() {
  // Swapping the rows of UND and NICHT, for example, would put code 3 at index 2 and stop the
  // build.
  for (size_t i = 0; i < kCommandTable.size(); ++i) {
    if (kCommandTable[i].code != i) return false;
  }
  return true;
}
static_assert(RowsInCodeOrder(), "the row of each command code stands at its code");

// The keywords of codes 1 to 20, keyword i standing for code i.
constexpr size_t kKeywordCount = kCmdRefused - kCmdFinden;

// Copies the keywords without row 0: i = 0 takes row 1, "FINDEN", and i = 19 takes row 20, the
// second "s". Codes therefore run one ahead of the positions in this array, and a match has to be
// numbered from 1 to serve as a code.
constexpr std::array<std::string_view, kKeywordCount> KeywordsOfTable() {
  std::array<std::string_view, kKeywordCount> keywords{};
  for (size_t i = 0; i < kKeywordCount; ++i) keywords[i] = kCommandTable[kCmdFinden + i].keyword;
  return keywords;
}
constexpr std::array<std::string_view, kKeywordCount> kCommandKeywords = KeywordsOfTable();

constexpr bool KeywordsOnlyFromOneToTwenty() {
  // The two conditions must differ in each row. A row from 1 to 20 without a keyword gives true ==
  // true, and row 0 or 21 with one gives false == false; either fails the check.
  for (const CommandRow& row : kCommandTable) {
    const bool typed = row.code >= kCmdFinden && row.code < kCmdRefused;
    if (row.keyword.empty() == typed) return false;
  }
  return true;
}
// Codes 1 to 20 are the keywords' numbers; 0 and Refused have none.
static_assert(KeywordsOnlyFromOneToTwenty(), "one keyword for every command code from 1 to 20");

}  // namespace

// A code past the table, such as 22, gets a default row instead of a read out of bounds. That row
// is static because the function returns a reference, which must outlive the call.
const CommandRow& CommandRowOf(uint8_t code) {
  static constexpr CommandRow kNone{};
  return code < kCommandTable.size() ? kCommandTable[code] : kNone;
}

// Besides a code the result can be kNoKeyword or kSeveralKeywords, so a caller has to rule out
// both before storing it as a command code.
int MatchCommandKeyword(std::string_view text) { return MatchKeyword(text, kCommandKeywords); }

}  // namespace qx
