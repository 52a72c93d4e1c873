// qxdb generate: a synthetic database, its sources, or both.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kGenerateCommand;

}  // namespace qxdb
