/*
 * Runs the program on the base database with the input's bytes as its input; the run's verdict is
 * the result.
 */
#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

int FuzzConsoleInput(const uint8_t* data, size_t size) {
  return Verdict(
      RunProgramOnInput(BaseDatabase(), std::string(reinterpret_cast<const char*>(data), size)));
}

}  // namespace qxfuzz
