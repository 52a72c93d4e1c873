#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

// The run ends with a hand-over, so that the configuration's work file
// extension, hand-over program and hand-over text are used too.
int FuzzSystemFile(const uint8_t* data, size_t size) {
  Files files = BaseDatabase();
  files["QXSYS.COM"] = std::string(reinterpret_cast<const char*>(data), size);
  return Verdict(
      RunProgramOn(files, {"HILFE", "FINDEN HAUS*", "SYN EIN", "FINDEN BUCH", "INDEX", "N",
                           "ZEIGEN", "N", "TITEL 2", "z 5", "GESCH", "ENT", "FINDEN HAUS", "ver"}));
}

}  // namespace qxfuzz
