/*
 * Puts the input's bytes in place of the base database's B/INV.QX0, then runs a fixed list of
 * searches with wildcards and index listings over it.
 */
#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

int FuzzIndexFile(const uint8_t* data, size_t size) {
  Files files = BaseDatabase();
  files["B/INV.QX0"] = std::string(reinterpret_cast<const char*>(data), size);
  return Verdict(RunProgramOn(files, {"FINDEN HAUS", "ODER B*", "UND *T*", "ODER *ER", "NICHT B?CH",
                                      "SYN EIN", "FINDEN VILLA", "ODER GARTEN", "FINDEN *", "INDEX",
                                      "N", "N", "INDEX HA*", "N", "INDEX ZZZ", "BEENDEN"}));
}

}  // namespace qxfuzz
