#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

// BOOL.QX0 as a run after a hand-over finds it: byte 2 says "ver" (5) or
// "v" (6) whatever the input holds there, so the record is taken as it is.
int FuzzHistoryFile(const uint8_t* data, size_t size) {
  std::string history(reinterpret_cast<const char*>(data), size);
  if (history.size() > 2) history[2] = (history[2] & 1) != 0 ? 5 : 6;
  Files files = BaseDatabase();
  files["B/BOOL.QX0"] = history;
  return Verdict(
      RunProgramOn(files, {"ZEIGEN", "N", "GESCH", "TITEL", "UND HAUS", "NICHT BACH", "ODER BUCH",
                           "ENT 2", "ENT", "GESCH", "ZEIGEN", "N", "BEENDEN"}));
}

}  // namespace qxfuzz
