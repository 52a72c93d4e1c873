/*
 * Makes a new step current in the control record, first emptying the history or saving the
 * selection being replaced.
 */
#include "history/step_history.h"

#include "storage/command_codes.h"

namespace qx {

void PushStep(ControlRecord& control, uint8_t command, uint16_t first, uint16_t records) {
  constexpr int kMax = static_cast<int>(histfmt::kHistoryMax);
  if (command == kCmdFinden) {
    SetHistoryCount(control, 0);
  } else {
    int count = GetHistoryCount(control);
    if (count >= kMax) {
      for (int entry = 1; entry < kMax; ++entry) {
        SetHistoryEntry(control, entry, GetHistoryEntry(control, entry + 1));
      }
      count = kMax - 1;
    }
    ++count;
    SetHistoryCount(control, static_cast<uint8_t>(count));
    // Must precede SetCurrentStep, which overwrites this selection. In a full history, entries 2
    // to 124 have moved to 1 to 123, freeing 124.
    SetHistoryEntry(control, count, GetCurrentStep(control));
  }
  SetCurrentStep(control, {first, records});
  SetState(control, command);
}

}  // namespace qx
