// Where a reader hands each reference as soon as it has read it, so that a
// reader holds one record at a time; an error stops the reading.
#pragma once

#include <functional>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"

namespace qxdb {

// The reference may be taken apart.
using ReferenceSink = std::function<Status(Reference&)>;

}  // namespace qxdb
