// The tool's tests take their directory from the one helper of all tests.
#pragma once

#include "support/temp_dir.h"

namespace qxdb::testing {

using ScratchDirectory = qxtest::TempDir;

}  // namespace qxdb::testing
