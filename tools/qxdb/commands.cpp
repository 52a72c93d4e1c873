/*
 * Runs the tool from one table of subcommand rows. RunQxdb looks up the first argument there and
 * RunSubcommand either prints the row's help or parses the remaining arguments with the row's
 * options and calls its handler. The overview and the usage text are put together from the same
 * rows, in table order, so a new row shows up in both. Output and errors go to the streams passed
 * in, and the result is the exit status.
 */
#include "qxdb/commands.h"

#include <algorithm>
#include <array>

#include "qxdb/build/add_command.h"
#include "qxdb/build/build_command.h"
#include "qxdb/build/revise_command.h"
#include "qxdb/build/setting_options.h"
#include "qxdb/check/check_command.h"
#include "qxdb/database/free_hand_over_command.h"
#include "qxdb/dump/dump_command.h"
#include "qxdb/export/convert_command.h"
#include "qxdb/export/export_command.h"
#include "qxdb/generate/generate_command.h"

namespace qxdb {
namespace {

// A new subcommand is a row in its room and a pointer here.
constexpr std::array<const Subcommand*, 9> kSubcommands = {
    &kBuildCommand, &kAddCommand,    &kReviseCommand,  &kGenerateCommand,     &kDumpCommand,
    &kCheckCommand, &kExportCommand, &kConvertCommand, &kFreeHandOverCommand,
};

// Where the overview's descriptions begin, behind "  " and the synopsis.
constexpr size_t kOverviewColumn = 36;

constexpr char kOverviewHeading[] =
    "qxdb - builds, lists, checks and generates qxsuche databases\n";

constexpr char kOverviewEnd[] =
    "qxdb COMMAND --help tells more of each. Exit status: 0 success, 1 failure (or\n"
    "violations found by check), 2 bad usage, 3 built or exported with records\n"
    "skipped.\n";

// "--help" anywhere among a subcommand's arguments asks for its help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

std::string Overview() {
  std::string text = std::string(kOverviewHeading) + "\n";
  for (const Subcommand* row : kSubcommands) {
    std::string line = "  " + std::string(row->synopsis);
    // The max keeps resize from cutting a long synopsis: one of 20 characters is padded to 38 in
    // all, one of 40 makes 42 and gets a single space.
    line.resize(std::max(2 + kOverviewColumn, line.size() + 1), ' ');
    text += line + std::string(row->summary) + "\n";
  }
  return text + "\n" + kOverviewEnd;
}

int RunSubcommand(const Subcommand& row, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
  // Tested before parsing, so that help is shown even when the other arguments would be refused.
  if (AsksForHelp(args)) {
    out << row.help;
    return kSucceeded;
  }
  Arguments a;
  if (Status st = ParseArguments(args, row.options, a); !st.ok) {
    return Fail(err, st.message, kBadUsage);
  }
  return row.handler(a, out, err);
}

}  // namespace

std::span<const Subcommand* const> Subcommands() { return kSubcommands; }

const Subcommand* SubcommandNamed(std::string_view name) {
  for (const Subcommand* row : kSubcommands) {
    if (row->name == name) return row;
  }
  return nullptr;
}

std::string Usage() {
  std::string text;
  for (const Subcommand* row : kSubcommands) {
    // Both prefixes are seven characters wide, which aligns the rows. No newline is added, so each
    // row's usage must end with its own.
    text += (text.empty() ? "usage: " : "       ") + std::string(row->usage);
  }
  return text + "       qxdb COMMAND --help\n       qxdb --version\n" + kSettingsUsage;
}

int RunQxdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << Usage();
    return kBadUsage;
  }
  const std::string& first = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // The table comes first, so a row named like one of the words tested below would hide it.
  if (const Subcommand* row = SubcommandNamed(first)) return RunSubcommand(*row, rest, out, err);
  if (first == "--version") {
    out << kVersionLine;
    return kSucceeded;
  }
  if (first == "--help" || first == "-h" || first == "help") {
    if (first == "help" && !rest.empty()) {
      const Subcommand* row = SubcommandNamed(rest[0]);
      // An unknown name after "help" gets the overview and success, whereas an unknown command
      // ends in kBadUsage.
      out << (row != nullptr ? std::string(row->help) : Overview());
      return kSucceeded;
    }
    out << Overview() << '\n' << Usage();
    return kSucceeded;
  }
  err << "qxdb: unknown command " << first << '\n' << Usage();
  return kBadUsage;
}

}  // namespace qxdb
