#include "history/step_history.h"

#include "history/control_record.h"

namespace qx {

void PushStep(Run& run, uint8_t command, uint16_t first, uint16_t records) {
  constexpr int kMax = static_cast<int>(histfmt::kHistoryMax);
  if (command == kCmdFinden) {
    SetHistoryCount(run, 0);
  } else {
    int count = GetHistoryCount(run);
    if (count >= kMax) {
      for (int entry = 1; entry < kMax; ++entry) {
        SetHistoryEntry(run, entry, GetHistoryEntry(run, entry + 1));
      }
      count = kMax - 1;
    }
    ++count;
    SetHistoryCount(run, static_cast<uint8_t>(count));
    SetHistoryEntry(run, count, GetCurrentStep(run));
  }
  SetCurrentStep(run, {first, records});
  SetState(run, command);
}

}  // namespace qx
