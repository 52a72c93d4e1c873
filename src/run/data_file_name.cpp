/*
 * Takes the drive letter from run.station, which must be set first.
 */
#include "run/data_file_name.h"

namespace qx {

std::string DataFileName(const Run& run, const std::string& name) {
  return std::string(1, run.station.dataDrive) + ":" + name;
}

}  // namespace qx
