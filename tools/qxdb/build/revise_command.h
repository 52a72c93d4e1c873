// qxdb revise: brings the keyword index up to the documents' changes.
#pragma once

#include "qxdb/base/subcommand.h"

namespace qxdb {

extern const Subcommand kReviseCommand;

}  // namespace qxdb
