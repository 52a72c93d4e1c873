// The help texts of qxdb and of each sub-command.
#pragma once

#include <string>

namespace qxdb {

// Short usage of every sub-command, shown with a usage error.
extern const char kUsage[];

// The help of "build", "generate", "dump", "check" or "export"; for any other name
// (also the empty one) the overview of the tool.
const char* CommandHelp(const std::string& command);

}  // namespace qxdb
