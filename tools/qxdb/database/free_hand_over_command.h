// qxdb free-hand-over: frees a hand-over slot whose text cannot come back.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kFreeHandOverCommand;

}  // namespace qxdb
