/*
 * Moves the control record's current selection along a bounded stack of earlier ones. PushStep
 * saves the old selection as the newest entry before replacing it; StepBack makes an earlier entry
 * current and lowers the count, which drops that entry and those above it. An entry holds only a
 * record range, so StepBack finishes with RefreshState, which reads the state from the selection's
 * first record.
 */
#include "history/step_stack.h"

#include <array>
#include <string>

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "storage/command_codes.h"

namespace qx {
namespace {

// The step number as an unsigned byte: digits build it up while it is below
// 24, and once it has reached 24 a further digit makes it 255.
bool StepsFromValue(const SearchValue& value, uint8_t& n) {
  if (value.length == 0) {
    n = 1;
    return true;
  }
  constexpr unsigned kBuildsUpBelow = 24;
  constexpr uint8_t kTooMany = 255;
  unsigned steps = 0;
  for (uint8_t i = 0; i < value.length; ++i) {
    // A character below '0' wraps to a large unsigned value, so this one comparison rejects it
    // too.
    const auto digit = static_cast<uint8_t>(value.text[i] - '0');
    if (digit >= 10) return false;
    steps = steps < kBuildsUpBelow ? steps * 10 + digit : kTooMany;
  }
  n = static_cast<uint8_t>(steps);
  return true;
}

}  // namespace

void PushStep(ControlRecord& control, uint8_t command, uint16_t first, uint16_t records) {
  constexpr int kMax = static_cast<int>(histfmt::kHistoryMax);
  if (command == kCmdFinden) {
    SetHistoryCount(control, 0);
  } else {
    int count = GetHistoryCount(control);
    if (count >= kMax) {
      // Going upwards copies each entry before it is overwritten; entry 1 is the one lost.
      for (int entry = 1; entry < kMax; ++entry) {
        SetHistoryEntry(control, entry, GetHistoryEntry(control, entry + 1));
      }
      count = kMax - 1;
    }
    ++count;
    SetHistoryCount(control, static_cast<uint8_t>(count));
    // Has to come before SetCurrentStep below, which replaces the selection saved here.
    SetHistoryEntry(control, count, GetCurrentStep(control));
  }
  SetCurrentStep(control, {first, records});
  SetState(control, command);
}

void RefreshState(Storage& st, HistoryFile& history) {
  if (st.fatalFlag) return;
  const StepRef current = GetCurrentStep(history.control);
  std::array<uint8_t, histfmt::kRecordSize> record{};
  StepListFrame frame;
  if (!ReadStepListRecord(st, history, current, current.first, record.data(), frame,
                          /*needsNumber=*/false)) {
    return;
  }
  SetState(history.control, record[histfmt::kCommand]);
}

void StepBack(Storage& st, HistoryFile& history, const SearchValue& value) {
  uint8_t n = 0;
  if (!StepsFromValue(value, n)) {
    st.console->WriteLine("Unbekannter Wert");
    return;
  }
  ControlRecord& control = history.control;
  const uint8_t count = GetHistoryCount(control);
  if (n > count) {
    st.console->WriteLine("Maximalzahl der Schritte ist " + std::to_string(count));
  } else if (n > 0) {
    // With 5 entries and n = 2, k is 4: entry 4 becomes current and 3 entries stay.
    const int k = count - n + 1;
    SetCurrentStep(control, GetHistoryEntry(control, k));
    SetHistoryCount(control, static_cast<uint8_t>(k - 1));
  }
  RefreshState(st, history);
}

}  // namespace qx
