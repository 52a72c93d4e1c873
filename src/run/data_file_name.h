// Names of the files on the data drive: the drive letter, a colon and the
// file's DOS name, e.g. "B:DOC.QX0".
#pragma once

#include <string>

#include "run/run.h"

namespace qx {

std::string DataFileName(const Run& run, const std::string& name);

}  // namespace qx
