/*
 * Feeds document display one character at a time: NextDisplayChar takes bytes from the text chain,
 * and PutDisplayChar lays characters out on the console. Both work on one DisplayState, which
 * carries the reading position as well as the column, the line count and the stop flag. PutRule
 * draws through PutDisplayChar, so a rule counts as a line and can itself raise the paging
 * question.
 */
#include "documents/display_characters.h"

#include <string>

#include "documents/document_format.h"
#include "storage/line_input.h"
#include "storage/system_record_layout.h"

namespace qx {
namespace {

// A text ends at its end mark whatever the character table says of it: a
// table that hid 0x1A would show the last record again and again.
bool PassedOver(const SystemRecord& config, uint8_t c) {
  if (c == docfmt::kEndOfText) return false;
  if (config.charClassTable[c].cls == sysrec::kClassHiddenInDisplay) return true;
  return c < 32 && c != kTab && c != kCarriageReturn;
}

}  // namespace

uint8_t NextDisplayChar(Storage& st, DocumentFiles& d, const SystemRecord& config, DisplayState& s,
                        bool translate) {
  for (;;) {
    if (s.chainEnded) return docfmt::kEndOfText;
    if (s.textPosition == docfmt::kTextSize) {
      s.textPosition = 0;
      if (!HasNextTextRecord(s.chain)) {
        s.chainEnded = true;
        return docfmt::kEndOfText;
      }
      if (!NextTextRecord(st, d, s.chain)) return docfmt::kEndOfText;
    }
    ++s.textPosition;
    uint8_t c = TextBytes(s.chain.record.data())[s.textPosition - 1];
    if (!translate) return c;
    // From here on c is the translated character, so the class and control tests apply to it and
    // not to the byte in the record.
    c = config.displayTable[c];
    if (!PassedOver(config, c)) return c;
  }
}

void PutDisplayChar(Console& console, const SystemRecord& config, DisplayState& s, uint8_t c) {
  if (!s.continues) return;
  // Putting the tab already advanced the column by one, so rounding up completes the jump: a tab
  // at column 3 leaves 4, and (4 + 7) / 8 * 8 gives 8.
  if (s.lastChar == kTab) s.column = static_cast<uint8_t>((s.column + 7) / kTabWidth * kTabWidth);
  if (s.column == kDisplayColumns) s.column = 0;
  if (s.column == 0) {
    if (s.lineCount == kLinesPerPage) {
      // The line that the question stands before is not counted.
      s.lineCount = 0;
      console.Write("Genug gesehen? ");
      if (AskYesNo(console, config)) {
        s.continues = false;
        return;
      }
      console.Write("\n");
    } else {
      ++s.lineCount;
    }
  }
  s.lastChar = c;
  ++s.column;
  if (c == kCarriageReturn) {
    console.Write("\n");
    s.column = 0;
  } else {
    console.WriteChar(static_cast<char>(c));
  }
}

void PutRule(Console& console, const SystemRecord& config, DisplayState& s, uint8_t c) {
  if (s.lineCount == 0 || s.lineLimit == 0) return;
  for (int i = 0; i < kRuleLength; ++i) PutDisplayChar(console, config, s, c);
  PutDisplayChar(console, config, s, kCarriageReturn);
}

}  // namespace qx
