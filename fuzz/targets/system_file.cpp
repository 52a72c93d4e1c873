#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

int FuzzSystemFile(const uint8_t* data, size_t size) {
  Files files = BaseDatabase();
  files["QXSYS.COM"] = std::string(reinterpret_cast<const char*>(data), size);
  return Verdict(
      RunProgramOn(files, {"HILFE", "FINDEN HAUS*", "SYN EIN", "FINDEN BUCH", "INDEX", "N",
                           "ZEIGEN", "N", "TITEL 2", "z 5", "GESCH", "ENT", "BEENDEN"}));
}

}  // namespace qxfuzz
