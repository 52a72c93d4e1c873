// The subcommands of qxdb, one row each (base/subcommand.h), and the
// dispatch on the first argument.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/subcommand.h"

namespace qxdb {

inline constexpr char kVersionLine[] = "qxdb 1.0\n";

// Every row, in the order of the usage.
std::span<const Subcommand* const> Subcommands();

// The row of a name; nullptr for a name no row has.
const Subcommand* SubcommandNamed(std::string_view name);

// The short usage of every subcommand, shown with a usage error.
std::string Usage();

// "qxdb NAME ARGS..." runs NAME's row; "--help" among its arguments shows its
// help. "qxdb --help" shows the overview and the usage, "qxdb help NAME" a
// row's help, "qxdb --version" the version line.
int RunQxdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qxdb
