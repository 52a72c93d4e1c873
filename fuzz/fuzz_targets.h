// The fuzz targets: each takes one input of outside data, builds the files or
// typed lines of a run from it and runs the program to its end. They are
// built into libFuzzer executables (make fuzz) and, for the inputs kept under
// fuzz/regressions, into the unit tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qxfuzz {

// QXSYS.COM as the input; a dialogue that uses its tables and texts.
int FuzzSystemFile(const uint8_t* data, size_t size);
// Typed lines, any bytes, cut at line feeds, into the command loop.
int FuzzConsoleInput(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};
inline constexpr Target kTargets[] = {
    {"system_file", FuzzSystemFile},
    {"console_input", FuzzConsoleInput},
};

}  // namespace qxfuzz
