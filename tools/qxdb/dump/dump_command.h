// qxdb dump: readable listings of a database's files.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kDumpCommand;

}  // namespace qxdb
