#include "fuzz_run.h"
#include "fuzz_targets.h"

namespace qxfuzz {

// DOC.QX0, TERM.QX0 and ACCESS.QX0 cut from the input; a part left out keeps
// the base database's file.
int FuzzDocumentFiles(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = SplitInput(data, size, 3);
  Files files = BaseDatabase();
  const char* names[] = {"B/DOC.QX0", "B/TERM.QX0", "B/ACCESS.QX0"};
  for (size_t i = 0; i < parts.size(); ++i) files[names[i]] = parts[i];
  return Verdict(
      RunProgramOn(files, {"z 5", "z 6", "z 20", "FINDEN *", "TITEL", "TITEL 3", "ZEIGEN", "N", "N",
                           "l 7", "J", "l\x94schen", "J", "ZEIGEN", "N", "BEENDEN"}));
}

}  // namespace qxfuzz
