// qxdb convert: a save file of ABSP as UTF-8 text, or its documents as
// records.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kConvertCommand;

}  // namespace qxdb
