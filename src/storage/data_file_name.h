// Names of the files on the data drive: the drive letter, a colon and the
// file's DOS name, e.g. "B:DOC.QX0".
#pragma once

#include <string>

namespace qx {

inline std::string DataFileName(char dataDrive, const std::string& name) {
  return std::string(1, dataDrive) + ":" + name;
}

}  // namespace qx
