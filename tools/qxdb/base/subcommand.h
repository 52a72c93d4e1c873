// One subcommand of qxdb: its name, the options it knows, its texts for the
// usage, the overview and its help, and the function that carries it out.
// Each subcommand's row stands beside its work (build/build_command.cpp,
// check/check_command.cpp, ...); commands.cpp lists the rows.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "qxdb/base/command_line.h"

namespace qxdb {

// Exit statuses of every subcommand; a subcommand that writes with records
// skipped says so with 3 (build/build_command.h, export/database_export.h).
inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;  // also: violations found by check
inline constexpr int kBadUsage = 2;

// Runs with the arguments after the subcommand's name, parsed by its options;
// the report goes to out, errors and warnings to err. Returns the exit status.
using SubcommandHandler = int (*)(const Arguments& a, std::ostream& out, std::ostream& err);

struct Subcommand {
  std::string_view name;
  SubcommandHandler handler = nullptr;
  std::span<const Option> options{};
  // Its lines of the tool's usage, from "qxdb NAME"; further lines indented to
  // stand under the name in "usage: qxdb NAME".
  std::string_view usage;
  // Its line of the overview: what to type, and what it does.
  std::string_view synopsis;
  std::string_view summary;
  // qxdb NAME --help.
  std::string_view help;
};

// "qxdb: message" on err, and the status to exit with.
inline int Fail(std::ostream& err, const std::string& message, int status) {
  err << "qxdb: " << message << '\n';
  return status;
}

// What every row must have: a name of lower-case letters (and inner hyphens),
// options named with "--" and each once, and texts that begin with "qxdb NAME"
// and end a line. (Whether a function's address is null is no constant
// expression in every build, so the handler is checked by the tests.)
constexpr bool WellFormed(const Subcommand& row) {
  if (row.name.empty()) return false;
  if (row.name.front() == '-' || row.name.back() == '-') return false;
  for (char c : row.name) {
    if ((c < 'a' || c > 'z') && c != '-') return false;
  }
  for (size_t i = 0; i < row.options.size(); ++i) {
    if (!row.options[i].name.starts_with("--")) return false;
    for (size_t j = 0; j < i; ++j) {
      if (row.options[j].name == row.options[i].name) return false;
    }
  }
  const auto startsWithName = [&](std::string_view text) {
    return text.starts_with("qxdb ") && text.substr(5).starts_with(row.name) &&
           (text.size() == 5 + row.name.size() || text[5 + row.name.size()] == ' ');
  };
  const std::string_view helpPrefix = "usage: ";
  return startsWithName(row.usage) && row.usage.ends_with('\n') && startsWithName(row.synopsis) &&
         !row.summary.empty() && row.help.starts_with(helpPrefix) &&
         startsWithName(row.help.substr(helpPrefix.size())) && row.help.ends_with('\n');
}

}  // namespace qxdb
