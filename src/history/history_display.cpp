#include "history/history_display.h"

#include <array>
#include <string>

#include "history/control_record.h"
#include "history/step_list_record.h"
#include "storage/byte_order.h"
#include "storage/command_codes.h"

namespace qx {
namespace {

// The value column is 21 wide, so that a 20-character value keeps a blank
// before the count.
constexpr size_t kValueColumns = 21;

// The command word of a step, six columns; nothing for a code that is no
// search step.
std::string CommandWord(uint8_t command) {
  static constexpr const char* kWords[] = {"Finde ", "Und   ", "Nicht ", "Oder  "};
  return IsSearchStep(command) ? kWords[command - kCmdFinden] : "";
}

// The number in decimal, blanks in front up to the width; wider numbers are
// shown whole. Formatted here rather than by the C library's formatted
// output, whose tables no other command of a session touches.
std::string RightAligned(unsigned number, size_t width) {
  char digits[16];
  size_t length = 0;
  do {
    digits[length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  std::string text(length < width ? width - length : 0, ' ');
  while (length > 0) text += digits[--length];
  return text;
}

std::string StepLine(int n, const uint8_t* record) {
  const size_t keyLength = record[histfmt::kKeyLength];
  std::string value(reinterpret_cast<const char*>(record + histfmt::kKey), keyLength);
  value.resize(kValueColumns, ' ');
  const unsigned count = GetLE16(record + histfmt::kCumulativeCount);
  return std::string("   ") + RightAligned(static_cast<unsigned>(n), 3) + "  " +
         CommandWord(record[histfmt::kCommand]) + "    " + value + RightAligned(count, 4);
}

}  // namespace

void ShowHistory(Storage& st, HistoryFile& history, const SystemRecord& config) {
  SendTerminalText(st, config.screenClearText);
  st.console->WriteLine("   Nr   Kommando  Suchkriterium       Anzahl der Dokumente");
  st.console->WriteLine("");
  const ControlRecord& control = history.control;
  const int count = GetHistoryCount(control);
  std::array<uint8_t, histfmt::kRecordSize> record{};
  for (int n = count; n >= 0 && !st.fatalFlag; --n) {
    const StepRef step = n > 0 ? GetHistoryEntry(control, count - n + 1) : GetCurrentStep(control);
    // A step without records, or one reaching past the record numbers, has
    // no last record to read.
    const int32_t last = int32_t{step.first} + step.records - 1;
    StepListFrame frame;
    if (!ReadStepListRecord(st, history, step, last, record.data(), frame,
                            /*needsNumber=*/false)) {
      return;
    }
    st.console->WriteLine(StepLine(n, record.data()));
  }
}

}  // namespace qx
