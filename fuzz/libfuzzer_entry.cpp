// The libFuzzer entry of one target, chosen by QX_FUZZ_TARGET at build time.
// A target says by a non-zero result that its input broke what must hold
// (it has said what on stderr); the abort makes libFuzzer keep the input.
#include <cstdlib>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (qxfuzz::QX_FUZZ_TARGET(data, size) != 0) std::abort();
  return 0;
}
