// The libFuzzer entry of one target, chosen by QX_FUZZ_TARGET at build time.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qxfuzz::QX_FUZZ_TARGET(data, size);
}
