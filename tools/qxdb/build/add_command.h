// qxdb add: new references into a database, then the revision of its index.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kAddCommand;

}  // namespace qxdb
