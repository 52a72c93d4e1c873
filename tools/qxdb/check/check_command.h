// qxdb check: verifies a database and reports each violation.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kCheckCommand;

}  // namespace qxdb
