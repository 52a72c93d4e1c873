// The station a run serves: values fixed by start-up for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

struct Station {
  char dataDrive = 0;
  uint8_t stationNumber = 0;
  char stationSuffix = '0';
  std::string workFileName;  // at most 14 characters
};

}  // namespace qx
