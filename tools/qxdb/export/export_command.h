// qxdb export: a database's documents written as RIS, BibTeX or CSL-JSON.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kExportCommand;

}  // namespace qxdb
